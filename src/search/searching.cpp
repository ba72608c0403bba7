// SPDX-License-Identifier: GPL-3.0-or-later
// The table of pairs being searched: one word per slot, the tag of the last pair marked there.
#include "search/searching.h"

#include <atomic>

namespace {

constexpr int SEARCHING_SLOT_BITS = 15;
std::atomic<uint64_t> Searching[1 << SEARCHING_SLOT_BITS];

// The key's low bits pick the main table's slot; the high bits here spread the pairs of one
// position as well.
inline std::atomic<uint64_t>& slot_of(uint64_t tag) { return Searching[tag >> (64 - SEARCHING_SLOT_BITS)]; }

}  // namespace

bool searched_elsewhere(uint64_t tag) { return slot_of(tag).load(std::memory_order_relaxed) == tag; }

void mark_searching(uint64_t tag) { slot_of(tag).store(tag, std::memory_order_relaxed); }

void unmark_searching(uint64_t tag) {
    // a pair marked over this one since keeps its mark
    uint64_t expected = tag;
    slot_of(tag).compare_exchange_strong(expected, 0, std::memory_order_relaxed);
}
