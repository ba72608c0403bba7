// SPDX-License-Identifier: GPL-3.0-or-later
// UCI mode's arithmetic: the clock plan, what a "go" line plans, and the score text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "board/types.h"
#include "frontend/uci/uci.h"
#include "frontend/uci/uci_options.h"

// The plan keeps "Move Overhead" back for this move and each one planned for.
TEST(UciClock, MoveOverheadTable) {
    struct Row {
        int overhead_ms;
        double time_ms, inc_ms;
        int moves_to_go;
        double optimum_ms, maximum_ms;
    };
    const Row rows[] = {
        {30, 60000, 0, 0, 58470.0 / 50, 58470.0 / 50 * 5},
        {0, 60000, 0, 0, 1200, 6000},
        {200, 60000, 0, 0, 49800.0 / 50, 49800.0 / 50 * 5},
        {30, 10000, 100, 0, 11270.0 / 20, 9970 * 0.25},
        {30, 60000, 1000, 40, (60000 + 39000 - 1230) / 40.0, (60000 + 39000 - 1230) / 40.0 * 5},
        {5000, 4000, 100, 0, 0, 0},  // the whole clock is overhead
    };
    for (const Row& r : rows) {
        const TimePlan p = uci_time_plan(r.time_ms, r.inc_ms, r.moves_to_go, r.overhead_ms);
        EXPECT_NEAR(p.optimum * 1000, r.optimum_ms, 1e-6) << r.overhead_ms << " ms overhead, " << r.time_ms;
        EXPECT_NEAR(p.maximum * 1000, r.maximum_ms, 1e-6) << r.overhead_ms << " ms overhead, " << r.time_ms;
    }
}

// "setoption name Move Overhead value N" sets the reserve, within its bounds.
TEST(UciClock, MoveOverheadOption) {
    const struct {
        const char* value;
        int ms;
    } rows[] = {{"100", 100}, {"0", 0}, {"-5", 0}, {"99999", 5000}, {"30", 30}};
    for (const auto& r : rows) {
        uci_setoption({"setoption", "name", "Move", "Overhead", "value", r.value});
        EXPECT_EQ(move_overhead_ms, r.ms) << r.value;
    }
    move_overhead_ms = DEFAULT_MOVE_OVERHEAD_MS;
}

// Under every clock, increment and move count the maximum stays within the safe share of what
// is left beyond the overhead, and the optimum within the maximum.
TEST(UciClock, NeverPlansPastTheShareOfTheUsableTime) {
    for (double t = 0; t <= 120000; t += 7.5)
        for (double inc : {0.0, 100.0, 2000.0, 30000.0})
            for (int mtg : {0, 1, 2, 7, 40}) {
                const TimePlan p = uci_time_plan(t, inc, mtg, DEFAULT_MOVE_OVERHEAD_MS);
                ASSERT_GE(p.optimum, 0.0);
                ASSERT_LE(p.optimum, p.maximum);
                ASSERT_LE(p.maximum * 1000, std::max(0.0, t - DEFAULT_MOVE_OVERHEAD_MS) * safe_share(moves_planned(inc, mtg)) + 1e-9);
            }
}

// A whole game at 1 s + 0.1 s per move where every move spends its full maximum and a
// generous process latency on top: the clock must stay above zero throughout.
TEST(UciClock, SurvivesALongGameAtOneSecondPlusIncrement) {
    const double latency_ms = 25;
    for (double inc : {100.0, 0.0}) {
        double clock = 1000;
        for (int move = 0; move < 400; move++) {
            clock -= uci_time_plan(clock, inc, 0, DEFAULT_MOVE_OVERHEAD_MS).maximum * 1000 +
                     (clock > DEFAULT_MOVE_OVERHEAD_MS ? latency_ms : 0);
            ASSERT_GT(clock, 0) << "move " << move << " increment " << inc;
            clock += inc;
        }
    }
}

TEST(UciGo, PlanTable) {
    struct Row {
        const char* args;
        int side;
        double budget;
        int depth;
        bool until_stop;
        double optimum = 0;  // only under a clock
    };
    const double o = DEFAULT_MOVE_OVERHEAD_MS;
    const TimePlan w = uci_time_plan(60000, 1000, 0, o), b = uci_time_plan(3000, 0, 0, o);
    const TimePlan b10 = uci_time_plan(3000, 0, 10, o), w0 = uci_time_plan(60000, 0, 0, o);
    const TimePlan empty = uci_time_plan(0, 0, 0, o), one = uci_time_plan(1, 0, 0, o);
    const TimePlan largest = uci_time_plan(double(INT64_MAX), 0, 0, o);
    const Row rows[] = {
        {"wtime 60000 btime 3000 winc 1000", WHITE, w.maximum, 96, false, w.optimum},
        {"wtime 60000 btime 3000 winc 1000", BLACK, b.maximum, 96, false, b.optimum},
        {"btime 3000 wtime 60000 movestogo 10", BLACK, b10.maximum, 96, false, b10.optimum},
        {"movetime 250", WHITE, 0.25, 96, false},
        {"movetime 250 wtime 60000", WHITE, 0.25, 96, false},  // a fixed time wins
        {"depth 5", BLACK, UNLIMITED_BUDGET, 5, false},
        {"depth 500", WHITE, UNLIMITED_BUDGET, 96, false},     // never past the depth limit
        {"depth 4 wtime 60000", WHITE, w0.maximum, 4, false, w0.optimum},
        {"infinite", WHITE, UNLIMITED_BUDGET, 96, true},
        {"infinite depth 3", WHITE, UNLIMITED_BUDGET, 3, true},
        {"", WHITE, UNLIMITED_BUDGET, 96, true},                 // a bare go waits for stop
        {"wtime 60000", BLACK, UNLIMITED_BUDGET, 96, true},      // no clock for the side to move
        {"searchmoves e2e4 ponder", WHITE, UNLIMITED_BUDGET, 96, true},
        // a clock at or below zero is an empty clock, never a missing one
        {"wtime -1 btime -1", WHITE, empty.maximum, 96, false, empty.optimum},
        {"wtime -1 btime 1000", WHITE, empty.maximum, 96, false, empty.optimum},
        {"wtime 1000 btime -9223372036854775808", BLACK, empty.maximum, 96, false, empty.optimum},
        {"wtime 60000 winc -500", WHITE, w0.maximum, 96, false, w0.optimum},
        // too large for the field: its largest value
        {"wtime 99999999999999999999 btime 1", WHITE, largest.maximum, 96, false, largest.optimum},
        {"wtime 99999999999999999999 btime 1", BLACK, one.maximum, 96, false, one.optimum},
        {"depth 99999999999999999999", WHITE, UNLIMITED_BUDGET, 96, false},
        // another notation is left out: here the go then has no limit
        {"wtime 1e9 btime 1e9", WHITE, UNLIMITED_BUDGET, 96, true},
        {"movetime 0x10", WHITE, UNLIMITED_BUDGET, 96, true},
    };
    for (const Row& r : rows) {
        SearchLimits settings;
        settings.depth = 96;
        const GoSearch go = plan_go(parse_go(r.args), r.side, settings);
        EXPECT_DOUBLE_EQ(go.limits.budget, r.budget) << r.args;
        EXPECT_DOUBLE_EQ(go.limits.optimum, r.optimum) << r.args;
        EXPECT_EQ(go.limits.depth, r.depth) << r.args;
        EXPECT_EQ(go.until_stop, r.until_stop) << r.args;
    }
}

TEST(UciInfo, ScoreText) {
    struct Row {
        int score, game_ply;
        const char* text;
    };
    const Row rows[] = {
        {25, 0, "cp 25"},
        {-340, 7, "cp -340"},
        {MATESCORE - 1, 0, "cp 28999"},
        {INF - 1, 0, "mate 1"},        // mates with its first move
        {INF - 3, 0, "mate 2"},
        {INF - 11, 10, "mate 1"},      // the mate's ply counts from the game's start
        {-(INF - 2), 0, "mate -1"},    // mated after one move of its own
        {-(INF - 4), 0, "mate -2"},
        {-(INF - 14), 10, "mate -2"},
    };
    for (const Row& r : rows) {
        char text[32];
        uci_score_text(r.score, r.game_ply, text, sizeof text);
        EXPECT_STREQ(text, r.text) << r.score << " at ply " << r.game_ply;
    }
}
