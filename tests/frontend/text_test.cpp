// SPDX-License-Identifier: GPL-3.0-or-later
// The command words' case-free compare.
#include <gtest/gtest.h>

#include "frontend/text.h"

TEST(Text, ComparesIgnoringCase) {
    EXPECT_TRUE(equal_ignoring_case("Hash", "hASH"));
    EXPECT_TRUE(equal_ignoring_case("", ""));
    EXPECT_FALSE(equal_ignoring_case("Hash", "Hash "));
    EXPECT_FALSE(equal_ignoring_case("OwnBook", "OwnBoo"));
    EXPECT_FALSE(equal_ignoring_case("[", "{"));  // case folds letters only
}
