// SPDX-License-Identifier: GPL-3.0-or-later
// Every search thread's own state and what the threads of a search share: the one place they
// are defined (search/thread_state.h says what each is).
#include "search/thread_state.h"

#include "search/progress.h"

// ---- each thread its own ----
constinit thread_local unsigned char TIMEOUT = 0;
constinit thread_local bool SEARCH_HELPER = false;
constinit thread_local uint64_t search_visits = 0;
constinit thread_local int SELDEPTH = 0;
constinit thread_local int CURRENT_ITERATION = 0;
constinit thread_local bool OVERTAKEN = false;
constinit thread_local Move PV_TABLE[PV_MAX + 1][PV_MAX];
constinit thread_local int PV_LENGTH[PV_MAX + 1];
constinit thread_local Move Killers[MAX_PLY][2];
constinit thread_local Move CounterMoves[64][64];

// ---- shared by the threads of one search ----
std::atomic<bool> SEARCH_ENDED{false};
std::atomic<bool> LAST_ITERATION_FINISHED{false};
std::atomic<int> DEEPEST_FINISHED{0};
RootProgress ROOT_PROGRESS;
