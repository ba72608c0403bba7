// Making a pseudo-legal move in the search: made with the key, or taken back when illegal.
#pragma once

#include "board/check.h"
#include "board/makemove.h"

// Makes move for side with the key kept; when it leaves side's own king attacked it is
// taken back again (restoring saved_key) and the answer is false.
inline bool make_if_legal(Move move, int side, Move last_move, uint64_t saved_key) {
    domove(BOARD, BINDEX, move, side, 1, last_move);
    if (!kingincheck(BOARD, side)) return true;
    undomove(BOARD, BINDEX, move, side, 1, saved_key);
    return false;
}
