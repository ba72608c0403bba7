// SPDX-License-Identifier: GPL-3.0-or-later
// The timekeeper's policy: the plan a clock gives, and how the iterations of a search move its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/types.h"
#include "search/style.h"
#include "search/timeman.h"

namespace {

constexpr double RESERVE = 30;  // ms of latency per move, as the UCI default plans

TEST(TimePlan, Table) {
    struct Row {
        double time_ms, inc_ms;
        int moves_to_go;
        double optimum_ms, maximum_ms;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0},       // nothing left: move at once
        {-500, 0, 0, 0, 0},    // a clock already past zero
        {30, 0, 0, 0, 0},      // all of it is this move's latency
        // short of the reserves of the moves to come: a quarter of an even share of what is
        // usable, and never more than a millisecond
        {50, 0, 0, 20.0 / 200, 20.0 / 200 * 5},
        {400, 0, 0, 1, 5},
        // sudden death: an even share of the clock over 50 moves, less 51 latencies
        {60000, 0, 0, 58470.0 / 50, 58470.0 / 50 * 5},
        {300000, 0, 0, 298470.0 / 50, 298470.0 / 50 * 5},
        // 10 s + 0.1 s: the increments to come count; the maximum is a quarter of what is usable
        {10000, 100, 0, 11270.0 / 20, 9970 * 0.25},
        {1000, 10, 0, 560.0 / 20, 560.0 / 20 * 5},
        // an increment far above the clock is not spent before it arrives
        {1000, 5000, 0, 970 * 0.25, 970 * 0.25},
        // a move count: its own share, and a safe share of 0.2 + 1/moves
        {60000, 0, 40, 58770.0 / 40, 58770.0 / 40 * 5},
        {60000, 0, 10, 59670.0 / 10, 59970 * 0.3},
        {60000, 0, 1, 59970 * 0.7, 59970 * 0.7},  // the last move of a control: most, never all
        {60000, 0, 500, 58470.0 / 50, 58470.0 / 50 * 5},  // a long control is planned as 50 moves
        {60000, 100, 500, (60000 + 4900 - 1530) / 50.0, (60000 + 4900 - 1530) / 50.0 * 5},
    };
    for (const Row& r : rows) {
        const TimePlan p = plan_clock(r.time_ms, r.inc_ms, r.moves_to_go, RESERVE, 1.0);
        EXPECT_NEAR(p.optimum * 1000, r.optimum_ms, 1e-6) << r.time_ms << " + " << r.inc_ms << " / " << r.moves_to_go;
        EXPECT_NEAR(p.maximum * 1000, r.maximum_ms, 1e-6) << r.time_ms << " + " << r.inc_ms << " / " << r.moves_to_go;
    }
}

// The optimum within the maximum, the maximum within a safe share of what is usable, for
// clocks of every size, increments, move counts and reserves.
TEST(TimePlan, MaximumStaysWithinASafeShare) {
    for (double t = -100; t <= 300000; t += t < 2000 ? 3.5 : 997)
        for (double inc : {0.0, 10.0, 100.0, 2000.0, 30000.0})
            for (int mtg : {0, 1, 2, 7, 40, 90})
                for (double reserve : {0.0, 30.0, 50.0}) {
                    const TimePlan p = plan_clock(t, inc, mtg, reserve, 0.75);
                    const double usable = std::max(0.0, t - reserve);
                    const int planned = moves_planned(inc, mtg);
                    ASSERT_GE(p.optimum, 0.0);
                    ASSERT_LE(p.optimum, p.maximum);
                    ASSERT_LE(p.maximum * 1000, usable * safe_share(planned) + 1e-9) << t << " " << inc << " " << mtg;
                }
}

// Whole games in which every move takes its maximum, or under sudden death (where no plan
// survives endless maximums) twice its optimum, and a pipe latency on top: the clock never
// runs out.
TEST(TimePlan, SurvivesAGameOfLongMoves) {
    const double latency = 8;
    struct Control {
        double base_ms, inc_ms;
        int moves;
    };
    for (const Control c : {Control{60000, 0, 0}, Control{1000, 10, 0}, Control{10000, 100, 0},
                            Control{60000, 0, 40}, Control{5000, 0, 5}}) {
        double clock = c.base_ms;
        for (int move = 0; move < 200; move++) {
            const int to_go = c.moves ? c.moves - move % c.moves : 0;
            const TimePlan p = plan_clock(clock, c.inc_ms, to_go, RESERVE, 1.0);
            clock -= (c.inc_ms == 0 && c.moves == 0 ? 2 * p.optimum : p.maximum) * 1000 + latency;
            ASSERT_GT(clock, 0) << c.base_ms << "+" << c.inc_ms << " at move " << move;
            clock += c.inc_ms;
            if (to_go == 1) clock += c.base_ms;
        }
    }
}

// A search's iterations: best move, score, and the seconds it ended at.
struct Iteration {
    Move best;
    int score;
    double end;
};

double target_after(const std::vector<Iteration>& iterations, const PolicyWeights& weights = {}) {
    policy_start({1.0, 10.0}, weights);
    for (const Iteration& i : iterations) policy_iteration_done(i.best, i.score, i.end);
    return policy_target();
}

std::vector<Iteration> steady(int count, Move best, int score) {
    std::vector<Iteration> list;
    for (int i = 0; i < count; i++) list.push_back({best, score, 0.01 * (i + 1)});
    return list;
}

constexpr Move A = 0x1234, B = 0x2345, C = 0x3456;

TEST(TimePolicy, TargetFollowsTheRoot) {
    auto with = [](std::vector<Iteration> list, std::vector<Iteration> more) {
        for (Iteration i : more) {
            i.end += list.empty() ? 0 : list.back().end;
            list.push_back(i);
        }
        return list;
    };
    struct Row {
        const char* what;
        std::vector<Iteration> iterations;
        double factor;  // of the optimum
    };
    const Row rows[] = {
        {"a few quiet iterations", steady(4, A, 20), 1.0},
        {"the best move changed in the last", with(steady(4, A, 20), {{B, 25, 0.01}}), 1.5},
        {"it changed in the last two", with(steady(4, A, 20), {{B, 20, 0.01}, {C, 20, 0.01}}), 1.75},
        {"it changed four iterations ago", with(steady(4, A, 20), {{B, 20, 0.01}, {B, 20, 0.01}, {B, 20, 0.01}, {B, 20, 0.01}}),
         1 + 0.5 / 8},
        {"the score fell by a pawn", with(steady(4, A, 20), {{A, -80, 0.01}}), 1.6},
        {"it fell by half a pawn", with(steady(4, A, 20), {{A, -30, 0.01}}), 1.3},
        {"it rose", with(steady(4, A, 20), {{A, 300, 0.01}}), 1.0},
        {"odd and even depths swing", {{A, 40, 0.01}, {A, 0, 0.02}, {A, 40, 0.03}, {A, 0, 0.04}}, 1.0},
        {"a mate found no longer, the game still won", with(steady(4, A, 31000), {{A, 700, 0.01}}), 1.0},
        {"a fall two iterations ago still counts", with(steady(4, A, 20), {{A, -80, 0.01}, {A, -75, 0.01}}), 1 + 0.6 * 0.95},
        {"one move held for 8 iterations", steady(9, A, 20), 1 - 0.06 * 3},
        {"one move held for 20 iterations", steady(21, A, 20), 0.65},
        {"changes and a fall together stop at the maximum", with(steady(4, A, 0), {{B, -500, 0.01}, {C, -900, 0.01}}),
         1.75 * 1.6},
    };
    for (const Row& r : rows) EXPECT_NEAR(target_after(r.iterations), r.factor, 1e-9) << r.what;

    // the full style's weights: the saving starts sooner and goes further
    const Row full_rows[] = {
        {"a few quiet iterations", steady(3, A, 20), 1.0},
        {"one move held for 5 iterations", steady(6, A, 20), 1 - 0.08 * 3},
        {"one move held for 20 iterations", steady(21, A, 20), 0.5},
        {"the best move changed in the last", with(steady(4, A, 20), {{B, 25, 0.01}}), 1.6},
    };
    for (const Row& r : full_rows)
        EXPECT_NEAR(target_after(r.iterations, style_time_policy(Style::Full)), r.factor, 1e-9) << r.what;

    policy_start({3.0, 4.0});
    policy_iteration_done(A, 0, 0.01);
    policy_iteration_done(B, -200, 0.02);
    EXPECT_DOUBLE_EQ(policy_target(), 4.0) << "never beyond the maximum";
}

TEST(TimePolicy, StartsAnIterationOnlyWhenItIsLikelyToEndInTime) {
    // iterations of 0.05 s and then 0.1 s: the next is expected to take twice as long again
    policy_start({1.0, 10.0});
    for (const double end : {0.05, 0.15}) policy_iteration_done(A, 10, end);
    EXPECT_TRUE(policy_may_start_iteration(0.15));
    EXPECT_TRUE(policy_may_start_iteration(0.8));
    EXPECT_FALSE(policy_may_start_iteration(0.81));
    // a growth beyond three times is read as three, one below one and a half as that
    policy_start({1.0, 10.0});
    for (const double end : {0.01, 0.31}) policy_iteration_done(A, 10, end);
    EXPECT_TRUE(policy_may_start_iteration(0.1));
    EXPECT_FALSE(policy_may_start_iteration(0.11));
    policy_start({1.0, 10.0});
    for (const double end : {0.2, 0.3}) policy_iteration_done(A, 10, end);
    EXPECT_TRUE(policy_may_start_iteration(0.85));
    EXPECT_FALSE(policy_may_start_iteration(0.86));
    // the target spent: none, however short the iterations were
    policy_start({0.5, 10.0});
    policy_iteration_done(A, 10, 0.0);
    EXPECT_FALSE(policy_may_start_iteration(0.5));
    // no clock plan: the policy does not rule
    policy_start({0.0, 2.0});
    EXPECT_FALSE(policy_active());
    policy_replan({1.0, 2.0});
    EXPECT_TRUE(policy_active());
}

}  // namespace
