// SPDX-License-Identifier: GPL-3.0-or-later
// Making a pseudo-legal move in the search: made with the key, or not at all when illegal.
#pragma once

#include "board/check.h"
#include "board/legality.h"
#include "board/makemove.h"

// Makes move for side with the key kept; when it leaves side's own king attacked it is
// taken back again (restoring saved_key) and the answer is false. For a move from anywhere
// (the table's). hash as for domove.
inline bool make_if_legal(Move move, int side, Move last_move, uint64_t saved_key, int hash = 1) {
    domove(BOARD, BINDEX, move, side, hash, last_move);
    if (!kingincheck(BOARD, side)) return true;
    undomove(BOARD, BINDEX, move, side, hash, saved_key);
    return false;
}

// The same for a move of the generators, tested before it is made where the masks of guard
// tell; a castling, rare, is made and tested. Inline in the move loops: the call's frame cost
// more than the test.
[[gnu::always_inline]] inline bool make_if_legal(Move move, int side, Move last_move, uint64_t saved_key, const KingGuard& guard) {
    if (is_castling(move)) return make_if_legal(move, side, last_move, saved_key);
    if (!legal_before_making(BOARD, side, guard, move)) return false;
    domove(BOARD, BINDEX, move, side, 1, last_move);
    return true;
}

// Whether a move of the generators is legal, without leaving it made.
inline bool is_legal(Move move, int side, Move last_move, uint64_t saved_key, const KingGuard& guard) {
    if (!is_castling(move)) return legal_before_making(BOARD, side, guard, move);
    if (!make_if_legal(move, side, last_move, saved_key)) return false;
    undomove(BOARD, BINDEX, move, side, 1, saved_key);
    return true;
}
