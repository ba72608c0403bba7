// SPDX-License-Identifier: GPL-3.0-or-later
// Static evaluation from White's point of view.
#pragma once

#include "board/bitboard.h"
#include "board/types.h"
#include "eval/eval_sums.h"

constexpr int PAWN_BLOCKED = 15;
constexpr int PAWN_SUPPORTED = 10;
constexpr int PAWN_FILE = 15;
constexpr int BISHOP_PAIR = 25;

// The pawns' structure terms (support and files), White's less Black's, from a per-thread
// cache by the two pawn sets.
int cached_pawn_structure(Bitboard wp, Bitboard bp);

// Whether side, in check, has no legal move (checked out of line: it is rare).
bool mated_here(Bitboard* board, uint64_t* bindex, int side);

namespace eval_detail {

// The pawn terms, White's less Black's. A pawn is blocked by an enemy piece or a pawn of
// either colour on the square ahead: that part reads the other pieces, so it is not cached.
inline int pawn_terms(const Bitboard* board) {
    const Bitboard wp = board[WHITE] & board[PAWN], bp = board[BLACK] & board[PAWN];
    const int white_blocked = popcount(wp & ((board[BLACK] | board[PAWN]) >> 8));
    const int black_blocked = popcount(bp & ((board[WHITE] | board[PAWN]) << 8));
    return cached_pawn_structure(wp, bp) - PAWN_BLOCKED * (white_blocked - black_blocked);
}

inline int bishop_pair(const Bitboard* board, int colour) {
    return popcount(board[colour] & board[BISHOP]) == 2 ? BISHOP_PAIR : 0;
}

}  // namespace eval_detail

// Inline: the capture search evaluates at every node.
inline int16_t eval(Bitboard* board, uint64_t* bindex, int side, int in_check, int ply) {
    if (in_check && mated_here(board, bindex, side)) return side == BLACK ? int16_t(INF - ply) : int16_t(ply - INF);
    return int16_t(eval_sums(board) + eval_detail::pawn_terms(board) + eval_detail::bishop_pair(board, WHITE) -
                   eval_detail::bishop_pair(board, BLACK));
}
