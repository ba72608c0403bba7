// What a front end may ask of one root search beyond its depth and its budget, and what the
// search reports back besides its lines: the number of lines, the root moves allowed, the
// point from which the budget counts, and the deepest ply reached.
#pragma once

#include "board/types.h"

constexpr int MAX_MULTI_PV = 256;

// Best root lines reported per iteration; 1 is the single-line search of a game.
extern int search_multipv;

// The root moves the search may choose from (move identities); none given: every legal move.
// Moves that are not legal in the position are ignored; when none is left, every move counts.
extern Move SEARCH_MOVES[MAX_MOVES];
extern int search_moves_count;

// Seconds after start from which max_time_per_move counts; 0 except after a ponder hit,
// whose clock starts at the hit.
extern double budget_origin;

// Asked when STOP_REQUESTED is seen during a search; false means the request was not a stop
// (a ponder hit, turned into a budget) and the search goes on. Unset: every request stops.
extern bool (*stop_filter)();
inline bool stop_confirmed() { return !stop_filter || stop_filter(); }

// Distance from the root of the deepest node of the current search, quiescence included.
extern thread_local int SELDEPTH;  // each search thread its own
inline void note_depth(int dist) {
    if (dist > SELDEPTH) SELDEPTH = dist;
}

// How an information line's score stands: exact, or only a bound found by a null-window test.
enum class ScoreBound { Exact, Lower, Upper };
