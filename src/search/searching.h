// SPDX-License-Identifier: GPL-3.0-or-later
// Which (position, move) pairs some search thread is searching right now, so that the other
// threads can take their other moves first instead of all searching the same subtree.
#pragma once

#include <cstdint>

#include "board/types.h"

// Nodes with less remaining depth neither mark nor defer: their subtrees are too small to be
// worth the shared writes.
constexpr int DEFER_MIN_DEPTH = 4;
// Moves a node defers at most (few are searched elsewhere at once): room on every frame's stack.
constexpr int DEFER_ROOM = 16;

// The pair's word in the shared table: the position's key mixed with the move.
inline uint64_t searching_tag(uint64_t key, Move move) {
    return key ^ (uint64_t(move_id(move)) * 0x9E3779B97F4A7C15ull);
}

// Whether a thread has the pair marked (a pair sharing its slot can hide it: only a hint).
bool searched_elsewhere(uint64_t tag);
// Marks the pair before its search and unmarks it after.
void mark_searching(uint64_t tag);
void unmark_searching(uint64_t tag);
