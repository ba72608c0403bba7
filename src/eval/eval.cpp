// SPDX-License-Identifier: GPL-3.0-or-later
// Material, piece-square and centre-control tables, pawn structure and the bishop pair;
// a mate score when the side to move is in check without a legal move.
//
// The per-piece terms are kept by make and unmake in BOARD word EVAL_WORD; the pawn terms are
// counted set-wise, all pawns of a colour at once.
#include "eval/eval.h"

#include "board/bitboard.h"
#include "board/movegen.h"
#include "eval/tables.h"

namespace {

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard FILE_H = FILE_A << 7;

// Each pawn pays PAWN_FILE for itself and for every own pawn behind it on its file (a file
// with n pawns pays n (n + 1) / 2 times). Counted by layers: all pawns, then those with at
// least one pawn behind, then those with at least two, ... (the direction does not matter).
inline int file_terms(Bitboard pawns) {
    int units = 0;
    for (Bitboard layer = pawns; layer;) {
        units += popcount(layer);
        Bitboard above = layer << 8;
        above |= above << 8;
        above |= above << 16;
        above |= above << 32;
        layer = pawns & above;
    }
    return PAWN_FILE * units;
}

// A pawn is supported by an own pawn one rank back on each side; the shifts drop whatever
// would cross the board's edge. White's terms less Black's, from the pawns alone.
inline int pawn_structure(Bitboard wp, Bitboard bp) {
    const int white_supported = popcount(wp & ((wp & ~FILE_A) << 7)) + popcount(wp & ((wp & ~FILE_H) << 9));
    const int black_supported = popcount(bp & ((bp & ~FILE_H) >> 7)) + popcount(bp & ((bp & ~FILE_A) >> 9));
    return PAWN_SUPPORTED * (white_supported - black_supported) - file_terms(wp) + file_terms(bp);
}

// The structure terms of the pawn sets seen last, by a hash of the two sets: positions of a
// search share few pawn structures. An empty slot holds the no-pawn sets, whose terms are 0.
struct PawnSlot {
    Bitboard white, black;
    int terms;
};
constexpr int PAWN_SLOT_BITS = 12;
thread_local PawnSlot pawn_slots[1 << PAWN_SLOT_BITS];

}  // namespace

int cached_pawn_structure(Bitboard wp, Bitboard bp) {
    const uint64_t h = wp * 0x9E3779B97F4A7C15ULL ^ bp * 0xC2B2AE3D27D4EB4FULL;
    PawnSlot& slot = pawn_slots[h >> (64 - PAWN_SLOT_BITS)];
    if (slot.white != wp || slot.black != bp) slot = {wp, bp, pawn_structure(wp, bp)};
    return slot.terms;
}

int compute_eval_sums(const Bitboard* board) {
    int sum = 0;
    for (int colour = WHITE; colour <= BLACK; colour++)
        for (int code = PAWN; code <= KING; code++)
            for (Bitboard b = board[colour] & board[code]; b;) sum += piece_term(code, pop_1st_bit(b), colour);
    return sum;
}

bool mated_here(Bitboard* board, uint64_t* bindex, int side) {
    // no last move: an en-passant escape is not counted, as designed
    return !has_legal_move(board, bindex, side, 0);
}
