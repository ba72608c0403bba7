// SPDX-License-Identifier: GPL-3.0-or-later
// The search's clock test, and the results of the last root search the front end reads.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "platform/line_feed.h"
#include "search/limits.h"
#include "search/thread_state.h"
#include "search/timeman.h"

// The score of the last root search.
extern int best_score;

// The running search's node limit, copied from its limits record when it starts.
extern uint64_t search_node_limit;

constexpr uint64_t CLOCK_CHECK_INTERVAL = 1024;  // a power of two

// A helper's stop test (search/threads.cpp).
bool helper_stop_requested();

// True once the search must end: the budget is spent, a stop was requested or the node limit
// is reached. Both searches ask at every node, so that a capture sequence cannot outrun the
// clock; the clock and the stop flag are read every CLOCK_CHECK_INTERVAL nodes, the node limit
// at each. Sets TIMEOUT when it fires. Only the main search thread reads the clock: a helper
// ends when the main thread ends the search, and a helper that finished the last iteration
// ends the main thread's.
// LetIn: the node may let the browser's messages in (a single-threaded browser build yields
// there once a clock test has found it due). Only the full-width searches' nodes do: a yield
// must be able to unwind every frame below it, and that machinery would slow the capture
// searches, where most nodes are.
template <bool LetIn = false>
inline bool search_interrupted() {
    if (TIMEOUT) return true;
    if constexpr (LetIn) let_due_messages_in();
    if (SEARCH_HELPER) {
        if ((++search_visits & (CLOCK_CHECK_INTERVAL - 1)) == 0 && helper_stop_requested()) TIMEOUT = 1;
    } else if (NODECOUNT >= search_node_limit) {
        TIMEOUT = 1;
    } else if ((++search_visits & (CLOCK_CHECK_INTERVAL - 1)) == 0) {
        mark_messages_due();
        if (time_must_stop() || STOP_REQUESTED.load(std::memory_order_relaxed) ||
            LAST_ITERATION_FINISHED.load(std::memory_order_relaxed))
            TIMEOUT = 1;
        else if (overtaken())
            TIMEOUT = 1, OVERTAKEN = true;
    }
    return TIMEOUT;
}
