// SPDX-License-Identifier: GPL-3.0-or-later
// The timekeeper: how long a move may take (the plan, from a clock either protocol reads), whether
// the root search may start another iteration, when it must stop, and a ponder hit.
// The policy (how a clock becomes an optimum and a maximum, how the iterations move the
// target) is the plan functions, may_start_iteration() and the iteration record: one place,
// in timeman.cpp.
#pragma once

#include <atomic>
#include <chrono>

#include "board/types.h"

using SearchClock = std::chrono::steady_clock;

// Seconds for one move. Under a clock the search aims to end near the optimum (scaled by how
// settled the root is) and never runs past the maximum; a plan without an optimum (0) is a
// fixed budget, its maximum.
struct TimePlan {
    double optimum;
    double maximum;
};

// Moves planned for when the control names no move count: with an increment each move brings
// time of its own; in sudden death the clock must last the whole game.
constexpr int HORIZON_MOVES = 20;
constexpr int SUDDEN_DEATH_MOVES = 50;
constexpr int MAX_MOVES_PLANNED = 50;   // a longer control is planned as this many moves
constexpr double MAX_OVER_OPTIMUM = 5;  // the maximum is at most this many optimums

// How strongly the root's behaviour moves the target (the policy below): each recent change of
// the best move adds change_weight of the optimum (at most max_change times it); once one best
// move has held held_from iterations, each more saves held_saving of it (down to min_held).
struct PolicyWeights {
    double change_weight = 0.5;
    double max_change = 2.0;
    int held_from = 6;
    double held_saving = 0.06;
    double min_held = 0.65;
};

// ---- the plan ----
// The moves a plan shares the clock over: moves_to_go (0: the control names none, then a
// horizon), at most MAX_MOVES_PLANNED.
int moves_planned(double inc_ms, int moves_to_go);
// The share of the clock beyond its reserve that one move may take at most, with moves
// (1 and up) planned.
double safe_share(int moves);
// The plan for one move, in seconds, with time_ms on the clock and inc_ms added after each
// move (each protocol turns its clock into milliseconds). Every move planned for costs
// reserve_ms of latency, and inc_share of each later increment counts towards the pool
// shared over the moves.
TimePlan plan_clock(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share);

// ---- the running search ----
// Its start and the seconds since, as last read (the search's own globals).
extern SearchClock::time_point start;
extern double elapsed;
// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}

// The root search starts: start is now, and the budget counts from it. optimum 0: a fixed
// budget (a new iteration while less than half of it is spent), else a clock plan. The search
// takes plan_share of the budget and the optimum, and of the plan a ponder hit brings.
// optimum_scale multiplies the optimum of the plan and of a ponder hit's plan (the maximum still
// bounds it); weights, how the iterations move it.
void time_start(double budget, double optimum = 0, double plan_share = 1, double optimum_scale = 1,
                const PolicyWeights& weights = {});
// A new iteration may start (read by the main thread between iterations).
bool may_start_iteration();
// The main thread completed an iteration (or took over a helper's) with this best move and score.
void time_iteration_done(Move best, int score);
// The budget is spent (read by the main thread at its clock tests; updates elapsed).
bool time_must_stop();
// The hard limit has passed, read by any thread: the helpers test it too, so that on a machine
// with more threads than cores they leave the cores to the main thread when its time is up,
// without waiting for it to be scheduled and end them.
bool time_limit_passed();
// From the reader thread: the move pondered on was played at now. A clock plan then holds as
// if the search had begun on the engine's own time, so the time pondered counts towards the
// move and the search may end at once; a fixed budget (no optimum) counts from now (or from
// the search's start, if the hit came before it). Either is taken at the search's share, as
// the plan it started with. Call before or during the ponder search, once; time_start keeps
// a hit that came before it.
void ponder_hit(SearchClock::time_point now, TimePlan plan);
// A search is about to be set up (before the reader may deliver a hit): no hit is pending.
void time_forget_hit();

// ---- the policy between iterations, on seconds given (for the tests) ----
void policy_start(TimePlan plan, const PolicyWeights& weights = {});
void policy_replan(TimePlan plan);
bool policy_active();
void policy_iteration_done(Move best, int score, double at);
// The optimum scaled by what the iterations so far say: more after a change of the best
// move or a fall of the score, less when one move has held for many iterations; never beyond
// the maximum.
double policy_target();
// Whether the next iteration is likely to end within the target, at seconds at.
bool policy_may_start_iteration(double at);
