// SPDX-License-Identifier: GPL-3.0-or-later
// Is a square attacked by a side? Is a side's king attacked?
#pragma once

#include "board/attacks.h"
#include "board/bitboard.h"

// Attack tests work outwards from the target square: sliders through the current occupancy,
// knights, pawns and kings through the reversed tables, each met with the attacking side's pieces.
// The king test passes the opponent as attacker. The attack tables must be filled first.
inline int pieceincheck(const Bitboard* board, int side, int sq) {
    const Bitboard a = board[side];
    const Bitboard occ = board[WHITE] | board[BLACK];
    const Bitboard r = rook_attacks(sq, occ), b = bishop_attacks(sq, occ);
    if ((r | b) & board[QUEEN] & a) return 1;
    if (r & board[ROOK] & a) return 1;
    if (b & board[BISHOP] & a) return 1;
    if (AttackTablesTo[AT_KNIGHT][sq] & board[KNIGHT] & a) return 1;
    if (AttackTablesTo[side == WHITE ? AT_WPAWN_CAPT : AT_BPAWN_CAPT][sq] & board[PAWN] & a) return 1;
    return (AttackTablesTo[AT_KING][sq] & board[KING] & a) ? 1 : 0;
}

// Without a king of that side, first_1 yields 0, so a1 is taken as its square.
inline int king_square(const Bitboard* board, int side) { return first_1(board[side] & board[KING]); }

inline int kingincheck(const Bitboard* board, int side) {
    return pieceincheck(board, 1 - side, king_square(board, side));
}
