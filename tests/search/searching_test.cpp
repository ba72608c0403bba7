// SPDX-License-Identifier: GPL-3.0-or-later
// The table of pairs being searched: a mark is seen until its own unmark, and an unmark never
// clears another pair's mark in the same slot.
#include <gtest/gtest.h>

#include "search/searching.h"

namespace {

TEST(SearchingTable, MarksAreSeenUntilUnmarked) {
    const uint64_t key = 0x0123456789ABCDEFULL;
    const uint64_t a = searching_tag(key, 0x0C1C), b = searching_tag(key, 0x0D1D);
    ASSERT_NE(a, b);
    EXPECT_FALSE(searched_elsewhere(a));
    mark_searching(a);
    EXPECT_TRUE(searched_elsewhere(a));
    EXPECT_FALSE(searched_elsewhere(b));
    unmark_searching(a);
    EXPECT_FALSE(searched_elsewhere(a));
}

TEST(SearchingTable, AnUnmarkKeepsTheLaterMarkOfItsSlot) {
    // equal high bits: the same slot
    const uint64_t first = 0xFEDC000000000001ULL, second = 0xFEDC000000000002ULL;
    mark_searching(first);
    mark_searching(second);
    EXPECT_FALSE(searched_elsewhere(first));
    unmark_searching(first);
    EXPECT_TRUE(searched_elsewhere(second));
    unmark_searching(second);
    EXPECT_FALSE(searched_elsewhere(second));
}

}  // namespace
