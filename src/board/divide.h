// Perft divided by root move: the leaf count below each legal move, as match tools and
// move-generator checks ask for it ("go perft N").
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

struct RootMoveLeaves {
    Move move;
    uint64_t leaves;
};

// The leaves of the legal move tree depth plies deep, one entry per legal root move in the
// generator's order, written to counts (room for MAX_MOVES). Returns the number of entries; 0
// when depth is below 1 (the position itself is then the only leaf) or there is no legal move;
// -1 when stop was set before the count was complete. Works on BOARD/BINDEX and leaves them
// as it found them; the globals of the search (NODECOUNT, max_depth) are not touched.
int perft_divide(int side, int depth, Move last_move, RootMoveLeaves* counts,
                 const std::atomic<bool>* stop = nullptr);
