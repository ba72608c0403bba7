// SPDX-License-Identifier: GPL-3.0-or-later
// The position key's terms: the published Polyglot random table and the views make/unmake
// and the full key computation read. The board owns them, since every move updates its key.
#pragma once

#include "board/types.h"

extern const uint64_t Random64[781];

constexpr int RANDOM_CASTLE = 768;
constexpr int RANDOM_EN_PASSANT = 772;
constexpr int RANDOM_TURN = 780;

// Polyglot kind of a piece: black pawn 0, white pawn 1, ... white king 11.
constexpr inline int polyglot_kind(int code, int colour) { return 2 * (code - 2) + (colour == WHITE ? 1 : 0); }

inline uint64_t random_piece(int code, int colour, int sq) { return Random64[64 * polyglot_kind(code, colour) + sq]; }

// The en-passant term is keyed only when a pawn of side stands beside the pawn that
// just made its double step (the published format's rule, legality aside).
inline bool en_passant_keyed(const Bitboard* board, int side, Move last_move) {
    if (!is_double_push(last_move)) return false;
    int to = sq_to(last_move);
    Bitboard beside = 0;
    if (file_of(to) > 0) beside |= Bitboard(1) << (to - 1);
    if (file_of(to) < 7) beside |= Bitboard(1) << (to + 1);
    Bitboard rank = side == WHITE ? RANK_5 : RANK_4;
    return (beside & rank & board[side] & board[PAWN]) != 0;
}
