// SPDX-License-Identifier: GPL-3.0-or-later
// Every search thread's own state, and the flags the search threads use among themselves, all
// defined in thread_state.cpp. The command loop's thread is the main search thread; helpers
// (search/threads.h) each hold the same state of their own. The position itself (BOARD,
// BINDEX, Hash_Stack, the castling layout) and NODECOUNT are per thread too, declared with the
// board (board/types.h). Caches private to their units stay there: the table's last probed
// entry (tt.cpp), a helper's slot in the pool (threads.cpp), the evaluations' pawn tables and
// the full style's move-ordering tables (full_search.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

constexpr int PV_MAX = 64;  // moves kept of a line; deeper nodes keep none

// ---- each thread its own ----
// constinit, as the position's (board/types.h): a use reaches the variable directly.
// Set when this thread's search must end; every node then returns at once.
extern constinit thread_local unsigned char TIMEOUT;
// True on a helper thread.
extern constinit thread_local bool SEARCH_HELPER;
// Nodes visited since the root started; paces the clock reads.
extern constinit thread_local uint64_t search_visits;
// Distance from the root of the deepest node of the current search, quiescence included.
extern constinit thread_local int SELDEPTH;
// The iteration this thread is searching, and whether its TIMEOUT only abandons that
// iteration because another thread has finished it already.
extern constinit thread_local int CURRENT_ITERATION;
extern constinit thread_local bool OVERTAKEN;
// The principal variation: row d holds the line of the node at distance d from the root.
extern constinit thread_local Move PV_TABLE[PV_MAX + 1][PV_MAX];
extern constinit thread_local int PV_LENGTH[PV_MAX + 1];
// Slot word: the low 34 bits of the move as made, the cut-off score in the score field.
extern constinit thread_local Move Killers[MAX_PLY][2];
// Low 30 bits of the quiet move that last refuted the move from..to.
extern constinit thread_local Move CounterMoves[64][64];

inline void note_depth(int dist) {
    if (dist > SELDEPTH) SELDEPTH = dist;
}

// ---- shared by the threads of one search ----
// The main thread has ended the search: the helpers stop.
extern std::atomic<bool> SEARCH_ENDED;
// A helper has finished the search's last iteration: the main thread stops too.
extern std::atomic<bool> LAST_ITERATION_FINISHED;
// The deepest iteration a helper has finished in this search (0: none). Only the main thread
// abandons an iteration another has finished: helpers that dropped theirs lost more time to
// depth than they saved, as mostly they finish it from the table at once, and the rest fills
// the table for the iterations beyond.
extern std::atomic<int> DEEPEST_FINISHED;
inline bool overtaken() {
    const int deepest = DEEPEST_FINISHED.load(std::memory_order_relaxed);
    return deepest > 0 && deepest >= CURRENT_ITERATION;
}
