// Make and unmake a move on the position record. With hash set they keep the incremental
// Polyglot key and the evaluation's per-piece sums (EVAL_WORD); without it (perft) neither.
// With hash SUMS_ONLY they keep the sums and leave the key as it was (the capture search reads
// no key below it, and unmake puts the saved one back).
#pragma once

#include "board/bitboard.h"
#include "board/key.h"
#include "board/types.h"
#include "eval/eval_sums.h"

// Defined here, inline: the search makes a move at every node, and the hash flag, known
// where it is called, folds away.
constexpr int SUMS_ONLY = 2;

namespace makemove_detail {

inline void castle_terms(uint64_t& key, Bitboard rights) {
    for (Bitboard r = rights & 15; r;) key ^= Random64[RANDOM_CASTLE + pop_1st_bit(r)];
}

inline void move_piece(Bitboard* board, uint64_t* bindex, int colour, int code, int from, int to) {
    Bitboard fromto = square_bb(from) | square_bb(to);
    board[colour] ^= fromto;
    board[code] ^= fromto;
    bindex[from] = EMPTY;
    bindex[to] = code;
}

// The castle right that hangs on a corner square's rook, 0 for every other square.
constexpr int corner_right(int sq) {
    return sq == 0 ? CASTLE_WQ : sq == 7 ? CASTLE_WK : sq == 56 ? CASTLE_BQ : sq == 63 ? CASTLE_BK : 0;
}

}  // namespace makemove_detail


[[gnu::always_inline]] inline void domove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, Move last_move) {
    const int from = sq_from(move), to = sq_to(move), cap = sq_capture(move);
    const int pfrom = piece_from(move), pto = piece_to(move), pcap = piece_captured(move);
    const int other = 1 - side;
    const bool keyed = hash && hash != SUMS_ONLY;
    uint64_t key = board[KEY_WORD];
    const Bitboard rights_before = board[CASTLE_WORD];

    // key terms of the old position
    if (keyed) {
        if (side == WHITE) key ^= Random64[RANDOM_TURN];
        if (en_passant_keyed(board, side, last_move))
            key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(last_move))];
    }

    // castling rook
    // (only from e1 or e8, so a stray two-square king move never reaches off the board)
    if (pfrom == KING && (from == 4 || from == 60)) {
        int rfrom = -1, rto = -1;
        if (to - from == 2) rfrom = from + 3, rto = to - 1;
        else if (from - to == 2) rfrom = from - 4, rto = to + 1;
        if (rfrom >= 0) {
            makemove_detail::move_piece(board, bindex, side, ROOK, rfrom, rto);
            if (keyed) key ^= random_piece(ROOK, side, rfrom) ^ random_piece(ROOK, side, rto);
        }
    }

    // capture
    if (pcap != EMPTY) {
        board[other] &= ClearMaskBB[cap];
        board[pcap] &= ClearMaskBB[cap];
        bindex[cap] = EMPTY;
    }

    // arrival, then departure
    board[side] |= SetMaskBB[to];
    board[pto] |= SetMaskBB[to];
    bindex[to] = pto;
    board[side] &= ClearMaskBB[from];
    board[pfrom] &= ClearMaskBB[from];
    bindex[from] = EMPTY;

    // castle rights: a move to or from a corner ends that corner's right (its rook moved or
    // was taken, so a rook arriving there later is not the castling rook); the king's move ends both
    board[CASTLE_WORD] &= ~Bitboard(makemove_detail::corner_right(from) | makemove_detail::corner_right(to));
    if (pfrom == KING) {
        if (side == WHITE && from == 4) board[CASTLE_WORD] &= ~Bitboard(CASTLE_WK | CASTLE_WQ);
        if (side == BLACK && from == 60) board[CASTLE_WORD] &= ~Bitboard(CASTLE_BK | CASTLE_BQ);
    }

    // key terms of the new position
    if (keyed) {
        if (is_piece(pfrom)) key ^= random_piece(pfrom, side, from);
        if (is_piece(pcap)) key ^= random_piece(pcap, other, cap);
        if (is_piece(pto)) key ^= random_piece(pto, side, to);
        // the rights' terms go out and come in: only those of rights that changed remain
        makemove_detail::castle_terms(key, rights_before ^ board[CASTLE_WORD]);
        if (side == BLACK) key ^= Random64[RANDOM_TURN];
        if (en_passant_keyed(board, other, move)) key ^= Random64[RANDOM_EN_PASSANT + file_of(to)];
        board[KEY_WORD] = key;
    }
    // without hash (perft) nothing evaluates the position
    if (hash) add_eval_sums(board, eval_move_delta(move, side));
    board[EMPTY] = 0;
}

[[gnu::always_inline]] inline void undomove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, uint64_t saved_key) {
    const int from = sq_from(move), to = sq_to(move), cap = sq_capture(move);
    const int pfrom = piece_from(move), pto = piece_to(move), pcap = piece_captured(move);

    if (pfrom == KING && (from == 4 || from == 60)) {
        if (to - from == 2) makemove_detail::move_piece(board, bindex, side, ROOK, to - 1, from + 3);
        else if (from - to == 2) makemove_detail::move_piece(board, bindex, side, ROOK, to + 1, from - 4);
    }

    board[side] &= ClearMaskBB[to];
    board[pto] &= ClearMaskBB[to];
    bindex[to] = EMPTY;

    if (pcap != EMPTY) {
        board[1 - side] |= SetMaskBB[cap];
        board[pcap] |= SetMaskBB[cap];
        bindex[cap] = pcap;
    }

    board[side] |= SetMaskBB[from];
    board[pfrom] |= SetMaskBB[from];
    bindex[from] = pfrom;

    board[CASTLE_WORD] = Bitboard(castle_rights(move));
    if (hash) {
        if (hash != SUMS_ONLY) board[KEY_WORD] = saved_key;
        add_eval_sums(board, -eval_move_delta(move, side));
    }
    board[EMPTY] = 0;
}
