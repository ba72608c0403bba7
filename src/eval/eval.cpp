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

// White's pawn terms from White's point of view. A pawn is blocked by a black piece or a pawn
// of either colour on the square ahead, and supported by a white pawn one rank back on each
// side; the shifts drop whatever would cross the board's edge.
inline int white_pawn_terms(const Bitboard* board) {
    const Bitboard wp = board[WHITE] & board[PAWN];
    const int blocked = popcount(wp & ((board[BLACK] | board[PAWN]) >> 8));
    const int supported = popcount(wp & ((wp & ~FILE_A) << 7)) + popcount(wp & ((wp & ~FILE_H) << 9));
    return PAWN_SUPPORTED * supported - PAWN_BLOCKED * blocked - file_terms(wp);
}

// The mirror image for Black, from Black's point of view.
inline int black_pawn_terms(const Bitboard* board) {
    const Bitboard bp = board[BLACK] & board[PAWN];
    const int blocked = popcount(bp & ((board[WHITE] | board[PAWN]) << 8));
    const int supported = popcount(bp & ((bp & ~FILE_H) >> 7)) + popcount(bp & ((bp & ~FILE_A) >> 9));
    return PAWN_SUPPORTED * supported - PAWN_BLOCKED * blocked - file_terms(bp);
}

inline int bishop_pair(const Bitboard* board, int colour) {
    return popcount(board[colour] & board[BISHOP]) == 2 ? BISHOP_PAIR : 0;
}

}  // namespace

int compute_eval_sums(const Bitboard* board) {
    int sum = 0;
    for (int colour = WHITE; colour <= BLACK; colour++)
        for (int code = PAWN; code <= KING; code++)
            for (Bitboard b = board[colour] & board[code]; b;) sum += piece_term(code, pop_1st_bit(b), colour);
    return sum;
}

int16_t eval(Bitboard* board, uint64_t* bindex, int side, int in_check, int ply) {
    // no last move: an en-passant escape is not counted, as designed
    if (in_check && !has_legal_move(board, bindex, side, 0))
        return side == BLACK ? int16_t(INF - ply) : int16_t(ply - INF);
    return int16_t(eval_sums(board) + white_pawn_terms(board) - black_pawn_terms(board) + bishop_pair(board, WHITE) -
                   bishop_pair(board, BLACK));
}
