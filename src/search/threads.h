// SPDX-License-Identifier: GPL-3.0-or-later
// Helper threads of the shared-table parallel search. The command loop's thread is the main
// search thread: it alone reads the clock, prints and decides the move. N - 1 helpers wait in a
// pool, each with its own position, key stack, killers and counter moves; for every search the
// main thread hands them a copy of the position, they search the same root at staggered depths,
// filling the shared table, and they end when the main thread's search ends.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "search/pv.h"
#include "search/thread_state.h"

constexpr int MAX_SEARCH_THREADS = 256;

// Threads for the next searches, main thread included (clamped to 1..256); starts or ends
// helpers as needed. Call only between searches.
void set_search_threads(int n);
int search_threads();
// Ends every helper (program exit).
void end_search_threads();

// A helper thread's search of the same root (search/deepen.cpp), silent and without the
// clock; helper is its number, 1 and up.
void helper_rootsearch(int side, int depth_limit, Move last_move, int helper);

// Main thread, inside the root search: hand the position to the helpers and start them (wake
// false: they sleep through this search), after joining those of the last search. end_helpers asks them to stop and returns at once: the main
// thread answers with its move while they wind down, and join_helpers waits until every one is
// idle again. Every change to what the helpers read (the table, the pool, the next search) joins
// them first; a helper still ending reads only its own position, ply and the shared table.
void start_helpers(int side, int depth_limit, Move last_move, bool wake = true);
void end_helpers();
void join_helpers();

// Nodes the helpers have counted in this search so far; join_helpers adds them to NODECOUNT.
uint64_t helper_nodes();
// The search's node count over all threads.
inline uint64_t search_node_count() { return NODECOUNT + helper_nodes(); }

// A helper's stop test, made where the main thread reads the clock: publishes the helper's node
// count and answers whether the search is over: ended by the main thread, stopped from outside
// or past its hard limit, whichever the helper sees first.
bool helper_stop_requested();

// The iterations. Every thread of a threaded search marks the iteration it searches; a helper
// takes the shallowest one beyond its own last and the deepest finished that no thread
// searches yet, so that the threads are spread over the next iterations and the table holds
// the deeper results when the others get there (threads searching the same iteration finish it
// at nearly the same moment, the later ones from the table). It keeps to depth_limit, and
// publishes each iteration it finishes.
void enter_iteration(int iteration);
void leave_iteration(int iteration);
int helper_next_iteration(int completed, int depth_limit);
// The deepest iteration a helper finished in this search (iteration 0: none): its score, its
// move and the line the helper's search left below that move.
struct HelperResult {
    int iteration = 0;
    int score = 0;
    Move move = 0;
    PvLine below;
};
void publish_helper_iteration(const HelperResult& finished, int depth_limit);
HelperResult deepest_helper_result();
