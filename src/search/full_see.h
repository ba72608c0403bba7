// SPDX-License-Identifier: GPL-3.0-or-later
// Static exchange: what a capture wins or loses once every piece that can take on its square
// has taken, the least valuable first, each side free to stop.
#pragma once

#include "board/types.h"

constexpr int SEE_VALUE[9] = {0, 0, 100, 320, 330, 500, 950, 20000, 0};

// The material the side making move gains by the exchange it starts on its square.
int see(const Bitboard* board, Move move);

// Whether see(board, move) >= 0, without the exchange where the piece taken is worth at least
// the one taking it: then the taker can stop after any recapture and is never behind.
inline bool see_not_losing(const Bitboard* board, Move move) {
    return SEE_VALUE[piece_captured(move)] >= SEE_VALUE[piece_from(move)] || see(board, move) >= 0;
}
