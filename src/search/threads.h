// Helper threads of the shared-table parallel search. The command loop's thread is the main
// search thread: it alone reads the clock, prints and decides the move. N - 1 helpers wait in a
// pool, each with its own position, key stack, killers and counter moves; for every search the
// main thread hands them a copy of the position, they search the same root at staggered depths,
// filling the shared table, and they end when the main thread's search ends.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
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

// Main thread, inside the root search: hand the position to the helpers and start them; stop
// them and wait until every one is idle again.
void start_helpers(int side, int depth_limit, Move last_move);
void stop_helpers();

// Nodes the helpers have counted in this search so far; stop_helpers adds them to NODECOUNT.
uint64_t helper_nodes();
// The search's node count over all threads.
inline uint64_t search_node_count() { return NODECOUNT + helper_nodes(); }

// A helper's stop test, made where the main thread reads the clock: publishes the helper's node
// count and answers whether the main thread has ended the search.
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
void publish_helper_iteration(int iteration, int score, Move move, int depth_limit);

// The deepest iteration a helper finished in this search (iteration 0: none).
struct HelperResult {
    int iteration = 0;
    int score = 0;
    Move move = 0;
};
HelperResult deepest_helper_result();
