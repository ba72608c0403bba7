// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard clock: what "level" reads, the plan "time" and each search make from it, and
// whole simulated games in which the clock must never run down to the latency reserve.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/types.h"
#include "frontend/commands.h"
#include "frontend/xboard/xboard.h"
#include "search/limits.h"
#include "search/timeman.h"

namespace {

// The rules of docs/TIME.md, written out again here: T and I in ms, n the engine's moves made.
TimePlan readme_plan(double t_ms, double inc_ms, int mps, int n) {
    const int moves = std::min(50, mps > 0 ? mps - n % mps : inc_ms > 0 ? 20 : 50);
    const double usable = std::max(0.0, t_ms - 50);
    const double pool = t_ms + 0.75 * inc_ms * (moves - 1) - 50.0 * (moves + 1);
    const double optimum = std::max(pool / moves, std::min(usable / (4 * moves), 1.0));
    const double maximum = std::min(usable * std::min(0.7, 0.2 + 1.0 / moves), 5 * optimum);
    return {std::min(optimum, maximum) / 1000, maximum / 1000};
}
double readme_budget(double t_ms, double inc_ms, int mps, int n) { return readme_plan(t_ms, inc_ms, mps, n).maximum; }

struct Control {
    const char* level;
    int mps;        // as the formula of docs/TIME.md reads it
    double base_s;  // BASE in seconds
    double inc_s;
};

const Control CONTROLS[] = {
    {"40 5 0", 40, 300, 0},  {"0 5 0", 0, 300, 0}, {"0 2 12", 0, 120, 12},   {"0 0:30 0", 0, 30, 0},
    {"1 1 0", 1, 60, 0},     {"40 0:08 0", 40, 8, 0}, {"0 1 1", 0, 60, 1},
};

class XboardClock : public ::testing::Test {
protected:
    void TearDown() override {
        cmd_level("level", "40 5 0");
        PLY = 0;
    }
};

TEST_F(XboardClock, BudgetTableFollowsTheReadme) {
    for (const Control& c : CONTROLS) {
        SCOPED_TRACE(c.level);
        cmd_level("level", c.level);
        EXPECT_EQ(max_moves, c.mps);
        // before any "time", the first move plans with the whole base on the clock
        EXPECT_NEAR(max_time_per_move, readme_budget(c.base_s * 1000, c.inc_s * 1000, c.mps, 0), 1e-9);
        for (double clock_cs : {0.0, 4.0, 15.0, 150.0, 900.0, 3000.0, 30000.0, 120000.0})
            for (int ply : {0, 1, 2, 37, 77, 78, 79, 80, 159}) {
                PLY = ply;
                cmd_time("time", std::to_string(clock_cs).c_str());
                const int n = (ply + 1) / 2;  // the engine's moves made when it answers the next one
                const TimePlan p = readme_plan(clock_cs * 10, c.inc_s * 1000, c.mps, n);
                ASSERT_NEAR(max_time_per_move, p.maximum, 1e-9) << clock_cs << " cs at ply " << ply;
                ASSERT_NEAR(clock_optimum, p.optimum, 1e-9) << clock_cs << " cs at ply " << ply;
                // the game search is asked with that plan
                const SearchLimits asked = xboard_limits();
                ASSERT_DOUBLE_EQ(asked.budget, max_time_per_move);
                ASSERT_DOUBLE_EQ(asked.optimum, clock_optimum);
                ASSERT_LE(max_time_per_move * 1000, std::max(0.0, clock_cs * 10 - LATENCY_RESERVE_MS) * 0.7 + 1e-9);
            }
    }
    // a few values by hand
    cmd_level("level", "40 5 0");
    PLY = 0;
    cmd_time("time", "30000");
    EXPECT_NEAR(clock_optimum, (300000 - 2050) / 40.0 / 1000, 1e-9);
    EXPECT_NEAR(max_time_per_move, 5 * (300000 - 2050) / 40.0 / 1000, 1e-9);
    PLY = 77;  // the answer at ply 78 is the engine's 40th move: the last of the control
    cmd_time("time", "30000");
    EXPECT_NEAR(clock_optimum, 0.7 * (300000 - 50) / 1000, 1e-9);
    EXPECT_NEAR(max_time_per_move, 0.7 * (300000 - 50) / 1000, 1e-9);
    cmd_level("level", "0 2 12");
    PLY = 0;
    cmd_time("time", "12000");
    EXPECT_NEAR(clock_optimum, (120000 + 0.75 * 12000 * 19 - 1050) / 20 / 1000, 1e-9);
    EXPECT_NEAR(max_time_per_move, 0.25 * (120000 - 50) / 1000, 1e-9);
}

TEST_F(XboardClock, LevelReadsBaseAsDecimalAndInc) {
    const struct {
        const char* level;
        int mps;
        double base_s, inc_s;
    } cases[] = {
        {"40 0:08 0", 40, 8, 0},    {"40 5:08 0", 40, 308, 0},  {"40 0:09 0", 40, 9, 0},
        {"40 08 0", 40, 480, 0},    {"0 2 12", 0, 120, 12},     {"0 2 0.5", 0, 120, 0.5},
        {"-1 5 0", 0, 300, 0},      {"0 5 -3", 0, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        cmd_level("level", c.level);
        EXPECT_EQ(max_moves, c.mps);
        EXPECT_NEAR(level_time_per_move, readme_budget(c.base_s * 1000, c.inc_s * 1000, c.mps, 0), 1e-9);
        EXPECT_DOUBLE_EQ(max_time_per_move, level_time_per_move);
    }
    // a negative move count is no move count: 300 s over the 50-move horizon, not 15 s
    cmd_level("level", "-1 5 0");
    PLY = 0;
    cmd_time("time", "30000");
    EXPECT_NEAR(clock_optimum, (300000 - 2550) / 50.0 / 1000, 1e-9);
}

// 150 moves of the engine under each control, every move spending twice its optimum (more
// than a search spends when its best move keeps changing; never beyond its maximum) and 30 ms
// of pipe and front-end latency on top, the clock commands coming as xboard sends them.
TEST_F(XboardClock, SimulatedGamesNeverReachTheReserve) {
    const double latency_ms = 30;
    for (const Control& c : CONTROLS) {
        SCOPED_TRACE(c.level);
        cmd_level("level", c.level);
        double clock_ms = c.base_s * 1000, lowest = clock_ms;
        for (int n = 0; n < 150; n++) {
            PLY = 2 * n;  // the engine plays Black: "time" comes before White's move
            cmd_time("time", std::to_string(clock_ms / 10).c_str());
            clock_ms -= std::min(2 * clock_optimum, max_time_per_move) * 1000 + latency_ms;
            lowest = std::min(lowest, clock_ms);
            ASSERT_GE(clock_ms, LATENCY_RESERVE_MS - 0.01) << "move " << n + 1;  // a control may end on it
            clock_ms += c.inc_s * 1000;
            if (c.mps > 0 && (n + 1) % c.mps == 0) clock_ms += c.base_s * 1000;
        }
        std::printf("%-10s lowest clock %.0f ms\n", c.level, lowest);
    }
}

}  // namespace
