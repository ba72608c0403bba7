// The clock and result globals shared by the searches and the front end.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "board/types.h"
#include "frontend/settings.h"
#include "search/root_limits.h"

using SearchClock = std::chrono::steady_clock;

// each search thread has its own; a helper's is set when the main thread ends the search
extern thread_local unsigned char TIMEOUT;
extern SearchClock::time_point start;
extern double elapsed;
extern int best_score;
// Set from another thread to end the running search as a spent budget does.
extern std::atomic<bool> STOP_REQUESTED;
// Set from another thread: the root search starts no further iteration (a budget's soft half).
extern std::atomic<bool> STOP_AFTER_ITERATION;

// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}

// Limits a front end may set for one search besides the budget: a node count and a mate distance in moves after which deepening stops (0: none).
extern uint64_t search_node_limit;
extern int search_mate_moves;

// The mate a root score at game ply game_ply stands for, in moves: N when the side to move
// mates in N, -N when it is mated in N, 0 when the score is no mate.
inline int mate_moves(int score, int game_ply) {
    if (score >= MATESCORE) return std::max(1, (INF - score - game_ply + 1) / 2);
    if (score <= -MATESCORE) return -std::max(1, (score + INF - game_ply) / 2);
    return 0;
}

// Whether a root score at game ply game_ply is a mate in moves moves or fewer for the side to move.
inline bool mate_within(int score, int game_ply, int moves) {
    return moves > 0 && score >= MATESCORE && (INF - score - game_ply + 1) / 2 <= moves;
}

// Nodes of either search visited since the root started (each thread its own); paces the
// clock reads.
extern thread_local uint64_t search_visits;
constexpr uint64_t CLOCK_CHECK_INTERVAL = 1024;  // a power of two

// The helper threads' side of it (search/threads.h).
extern thread_local bool SEARCH_HELPER;
extern std::atomic<bool> HELPER_REACHED_LIMIT;
bool helper_stop_requested();
// The deepest iteration a helper has finished in this search (0: none), the iteration this
// thread is searching, and whether its TIMEOUT only abandons that iteration because a helper
// has finished it already. Only the main thread abandons one: helpers that dropped theirs lost
// more time to depth than they saved, as mostly they finish it from the table at once, and the
// rest fills the table for the iterations beyond.
extern std::atomic<int> DEEPEST_FINISHED;
extern thread_local int CURRENT_ITERATION;
extern thread_local bool OVERTAKEN;
inline bool overtaken() {
    const int deepest = DEEPEST_FINISHED.load(std::memory_order_relaxed);
    return deepest > 0 && deepest >= CURRENT_ITERATION;
}

// True once the search must end: the budget is spent, a stop was requested or the node limit
// is reached. Both searches ask at every node, so that a capture sequence cannot outrun the
// clock; the clock and the stop flag are read every CLOCK_CHECK_INTERVAL nodes, the node limit
// at each. Sets TIMEOUT when it fires. Only the main search thread reads the clock: a helper
// ends when the main thread ends the search, and a helper that finished the last iteration
// ends the main thread's.
inline bool search_interrupted() {
    if (TIMEOUT) return true;
    if (SEARCH_HELPER) {
        if ((++search_visits & (CLOCK_CHECK_INTERVAL - 1)) == 0 && helper_stop_requested()) TIMEOUT = 1;
    } else if (NODECOUNT >= search_node_limit) {
        TIMEOUT = 1;
    } else if ((++search_visits & (CLOCK_CHECK_INTERVAL - 1)) == 0) {
        if (update_elapsed() >= max_time_per_move ||
            (STOP_REQUESTED.load(std::memory_order_relaxed) && stop_confirmed()) ||
            HELPER_REACHED_LIMIT.load(std::memory_order_relaxed))
            TIMEOUT = 1;
        else if (overtaken())
            TIMEOUT = 1, OVERTAKEN = true;
    }
    return TIMEOUT;
}
