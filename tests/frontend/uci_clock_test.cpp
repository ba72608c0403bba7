// UCI mode's arithmetic: the clock budget, what a "go" line plans, and the score text.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/types.h"
#include "frontend/uci.h"

TEST(UciClock, BudgetTable) {
    struct Row {
        double time_ms, inc_ms;
        int moves_to_go;
        double seconds;
    };
    const Row rows[] = {
        {0, 0, 0, 0.0},             // nothing left: move at once
        {-500, 0, 0, 0.0},          // a clock already past zero
        {50, 0, 0, 0.0},            // all of it is the latency reserve
        {40, 100, 0, 0.0},          // the increment is not spent before it arrives
        {150, 100, 0, 0.040},       // the share cap wins over time/30 + increment
        {1000, 100, 0, (950.0 / 30 + 100) / 1000},
        {1000, 0, 0, 950.0 / 30 / 1000},
        {60000, 0, 0, 59950.0 / 30 / 1000},
        {60000, 0, 40, 59950.0 / 40 / 1000},
        {60000, 0, 1, 59950 * 0.4 / 1000},  // last move of a control: the cap
        {300000, 5000, 0, (299950.0 / 30 + 5000) / 1000},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(uci_time_budget(r.time_ms, r.inc_ms, r.moves_to_go), r.seconds, 1e-9)
            << r.time_ms << " ms + " << r.inc_ms << " ms, movestogo " << r.moves_to_go;
}

TEST(UciClock, NeverPlansPastTheShareOfTheUsableTime) {
    for (double t = 0; t <= 120000; t += 7.5)
        for (double inc : {0.0, 100.0, 2000.0, 30000.0})
            for (int mtg : {0, 1, 2, 7, 40}) {
                const double b = uci_time_budget(t, inc, mtg);
                ASSERT_GE(b, 0.0);
                ASSERT_LE(b * 1000, std::max(0.0, t - LATENCY_RESERVE_MS) * MAX_SHARE + 1e-9);
            }
}

// A whole game at 1 s + 0.1 s per move where every move spends its full budget and a
// generous process latency on top: the clock must stay above zero throughout.
TEST(UciClock, SurvivesALongGameAtOneSecondPlusIncrement) {
    const double latency_ms = 25;
    for (double inc : {100.0, 0.0}) {
        double clock = 1000;
        for (int move = 0; move < 400; move++) {
            clock -= uci_time_budget(clock, inc, 0) * 1000 + (clock > LATENCY_RESERVE_MS ? latency_ms : 0);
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
    };
    const double w = uci_time_budget(60000, 1000, 0), b = uci_time_budget(3000, 0, 0);
    const Row rows[] = {
        {"wtime 60000 btime 3000 winc 1000", WHITE, w, 96, false},
        {"wtime 60000 btime 3000 winc 1000", BLACK, b, 96, false},
        {"btime 3000 wtime 60000 movestogo 10", BLACK, uci_time_budget(3000, 0, 10), 96, false},
        {"movetime 250", WHITE, 0.25, 96, false},
        {"movetime 250 wtime 60000", WHITE, 0.25, 96, false},  // a fixed time wins
        {"depth 5", BLACK, UNLIMITED_BUDGET, 5, false},
        {"depth 500", WHITE, UNLIMITED_BUDGET, 96, false},     // never past the depth limit
        {"depth 4 wtime 60000", WHITE, uci_time_budget(60000, 0, 0), 4, false},
        {"infinite", WHITE, UNLIMITED_BUDGET, 96, true},
        {"infinite depth 3", WHITE, UNLIMITED_BUDGET, 3, true},
        {"", WHITE, UNLIMITED_BUDGET, 96, true},                 // a bare go waits for stop
        {"wtime 60000", BLACK, UNLIMITED_BUDGET, 96, true},      // no clock for the side to move
        {"searchmoves e2e4 ponder", WHITE, UNLIMITED_BUDGET, 96, true},
    };
    for (const Row& r : rows) {
        const SearchPlan p = plan_search(parse_go(r.args), r.side, 96);
        EXPECT_DOUBLE_EQ(p.budget, r.budget) << r.args;
        EXPECT_EQ(p.depth, r.depth) << r.args;
        EXPECT_EQ(p.until_stop, r.until_stop) << r.args;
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
