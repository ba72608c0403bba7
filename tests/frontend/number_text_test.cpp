// SPDX-License-Identifier: GPL-3.0-or-later
// Integers read from command text: bases, signs, saturation instead of overflow, and what
// follows the number; the table sizes requests get.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "frontend/number_text.h"
#include "frontend/table_size.h"
#include "search/tt.h"

// Tests how numbers in command text become values that can be used without overflow. read_integer
// reports what it found and where it stopped, read_decimal accepts or refuses the text as a whole,
// and table_size_for brings a requested size into bounds and says which bound applied. Numbers too
// large for the range are clamped and still count as read, while malformed text is reported
// through the flags or the return value.
TEST(NumberText, ReadsWithoutOverflow) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max(), MIN = std::numeric_limits<int64_t>::min();
    // Here found means a number was read, and whole means that nothing but blanks follows it. The
    // digits keep the sign and prefix as typed, even when the value was clamped. Base 0 lets the
    // prefix choose: 010 is 8, but 08 stops after the 0 because 8 is no octal digit.
    const struct {
        const char* text;
        int base;
        bool found, whole;
        int64_t value;
        const char* digits;
    } cases[] = {
        {"64", 10, true, true, 64, "64"},
        {"  +64 \t", 10, true, true, 64, "+64"},
        {"0x1F", 0, true, true, 31, "0x1F"},
        {"010", 0, true, true, 8, "010"},
        {"010", 10, true, true, 10, "010"},
        {"0x", 0, true, false, 0, "0"},  // "%i" reads the 0 and leaves the x
        {"08", 0, true, false, 0, "0"},
        {"9223372036854775807", 10, true, true, MAX, "9223372036854775807"},
        {"9223372036854775808", 10, true, true, MAX, "9223372036854775808"},
        {"-9223372036854775808", 10, true, true, MIN, "-9223372036854775808"},
        {"-99999999999999999999999", 10, true, true, MIN, "-99999999999999999999999"},
        {"0xffffffffffffffffffff", 0, true, true, MAX, "0xffffffffffffffffffff"},
        {"12abc", 10, true, false, 12, "12"},
        {"abc", 10, false, false, 0, ""},
        {"-", 10, false, false, 0, ""},
        {"", 0, false, false, 0, ""},
    };
    for (const auto& c : cases) {
        // The base belongs in the trace because "010" appears twice, giving 8 in base 0 and 10 in
        // base 10.
        SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
        const NumberText n = read_integer(c.text, c.base);
        EXPECT_EQ(n.found, c.found);
        EXPECT_EQ(n.whole, c.whole);
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.digits, c.digits);
    }
}

// The clock's numbers under xboard: plain decimals only, saturated at int64_t's range.
TEST(NumberText, ReadsPlainDecimals) {
    // The conversion rounds up to 2^63, as a double cannot hold 2^63 - 1 exactly.
    constexpr double MAX = double(std::numeric_limits<int64_t>::max());
    // The 400 nines exceed even the range of a double, yet must be read and clamped. Forms that
    // strtod would take, such as inf, 1e9 and 0x10, are refused.
    const struct {
        std::string text;
        bool read;
        double value;
    } cases[] = {
        {"30000", true, 30000}, {" -100\n", true, -100}, {"+7", true, 7},     {"0.5", true, 0.5},
        {"12.", true, 12},      {".25", true, 0.25},      {"00012", true, 12},
        {std::string(400, '9'), true, MAX},              {"-" + std::string(30, '9'), true, -MAX},
        {"inf", false, 0},      {"nan", false, 0},        {"1e9", false, 0},   {"0x10", false, 0},
        {"10s", false, 0},      {"1 2", false, 0},        {"", false, 0},      {".", false, 0},
        {"-", false, 0},        {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(read_decimal(c.text, value), c.read) << c.text;
        // After a refusal the value is left unchecked, so the zeros in the refused rows are just
        // fillers.
        if (c.read) { EXPECT_EQ(value, c.value) << c.text; }
    }
}

TEST(TableSize, RequestsWithinTheBoundsAndTheMachine) {
    const int64_t machine = machine_table_limit_mb();
    // Without this the bounds would cross and the expectations below would contradict each other.
    ASSERT_GE(machine, MIN_MEM_MB);
    // The lower of the two upper bounds applies, and a tie is reported as Maximum because the
    // comparison is strict.
    const TableSize cap = machine < MAX_MEM_MB ? TableSize{machine, SizeLimit::Machine}
                                               : TableSize{MAX_MEM_MB, SizeLimit::Maximum};
    // Expected sizes are computed from this machine's limit. If that were 500 MB and below the
    // maximum, asking for 500 would pass unchanged and 501 would give 500 with Machine. The rows
    // for 0 and 1 together fix the minimum at 1.
    const struct {
        int64_t asked;
        TableSize got;
    } cases[] = {
        {std::numeric_limits<int64_t>::min(), {MIN_MEM_MB, SizeLimit::Minimum}},
        {0, {MIN_MEM_MB, SizeLimit::Minimum}},
        {1, {1, SizeLimit::None}},
        {std::min<int64_t>(machine, 64), {std::min<int64_t>(machine, 64), SizeLimit::None}},
        {std::min(machine, MAX_MEM_MB), {std::min(machine, MAX_MEM_MB), SizeLimit::None}},
        {std::min(machine, MAX_MEM_MB) + 1, cap},
        {std::numeric_limits<int64_t>::max(), cap},
    };
    for (const auto& c : cases) {
        const TableSize got = table_size_for(c.asked);
        EXPECT_EQ(got.mb, c.got.mb) << c.asked;
        // The limit is checked along with the size, since a clamped request and an exact one can
        // give the same number of megabytes.
        EXPECT_EQ(int(got.limit), int(c.got.limit)) << c.asked;
    }
}
