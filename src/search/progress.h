// SPDX-License-Identifier: GPL-3.0-or-later
// Where the root search stands, published for another thread (the analysis status line).
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"

struct RootProgress {
    std::atomic<int64_t> start_ticks{0};  // SearchClock ticks at the start of the search
    std::atomic<int> depth{0};            // the iteration being searched
    std::atomic<int> move_number{0};      // 1-based position of the root move being searched
    std::atomic<int> move_count{0};       // legal root moves
    std::atomic<Move> move{0};            // the root move being searched
    std::atomic<uint64_t> nodes{0};       // NODECOUNT when the last root move began
};

extern RootProgress ROOT_PROGRESS;

// Written by the root search only; relaxed stores cost nothing the search would notice.
inline void publish_root_move(int depth, int number, Move move) {
    ROOT_PROGRESS.depth.store(depth, std::memory_order_relaxed);
    ROOT_PROGRESS.move_number.store(number, std::memory_order_relaxed);
    ROOT_PROGRESS.move.store(move, std::memory_order_relaxed);
    ROOT_PROGRESS.nodes.store(NODECOUNT, std::memory_order_relaxed);
}
