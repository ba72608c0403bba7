// SPDX-License-Identifier: GPL-3.0-or-later
// What a root search hands back: the one record a front end prints its answer from.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/pv.h"

struct SearchResult {
    Move best = 0;    // the move to play, with the position's castle rights; 0: no legal move
    Move ponder = 0;  // the reply line expects to best (0: none)
    // The root score the search ended on (the last iteration's, finished or not); a search that
    // searched nothing (no legal move, a book move) carries the last one's, as best_score keeps it.
    int score = 0;
    // The last completed iteration (0: none), its score and line; the line's first move is best
    // (best alone when no iteration completed, empty after a book move or without a legal move).
    int depth = 0;
    int line_score = 0;
    PvLine line;
    bool from_book = false;
    bool stopped = false;  // the clock, a node limit or a stop cut an iteration short
    // At the end: the deepest ply reached (quiescence included), seconds since the start and
    // the nodes of all threads.
    int seldepth = 0;
    double time = 0;
    uint64_t nodes = 0;
};
