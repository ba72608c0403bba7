// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the leaves of the legal move tree: in all, and divided by root move as match tools
// and move-generator checks ask for it ("go perft N").
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

// The leaves of the legal move tree depth plies below the position of BOARD/BINDEX (1 at
// depth 0: the position itself). last_move is the move that produced it (0 if none). When
// stop is given and becomes set, the count is abandoned: *stopped (if given) is set and the
// figure is short. The position is left as it was found; NODECOUNT is not touched.
uint64_t perft(int side, int depth, Move last_move, const std::atomic<bool>* stop = nullptr,
               bool* stopped = nullptr);

struct RootMoveLeaves {
    Move move;
    uint64_t leaves;
};

// perft for each legal root move in the generator's order, written to counts (room for
// MAX_MOVES). Returns the number of entries; 0 when depth is below 1 (the position itself is
// then the only leaf) or there is no legal move; -1 when stop was set before the count was
// complete.
int perft_divide(int side, int depth, Move last_move, RootMoveLeaves* counts,
                 const std::atomic<bool>* stop = nullptr);
