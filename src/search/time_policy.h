// How a game clock is spent: an optimum and a maximum time per move from the clock, and,
// while the search runs, whether another iteration is worth starting.
#pragma once

#include "board/types.h"

// Seconds for one move. The search aims to end near the optimum (scaled by how settled the
// root is) and never runs past the maximum.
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

// The plan for one move with time_ms on the clock and inc_ms added after each move, over
// moves_to_go moves (0: the control names none). Every move still planned for costs
// reserve_ms of latency, and inc_share of each later increment counts towards the pool.
// moves_planned is the number of moves it plans over.
int moves_planned(double inc_ms, int moves_to_go);
TimePlan plan_clock(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share);

// The share of the clock beyond its reserve that one move may take at most, moves_to_go moves
// (1 and up) before the next time control.
double safe_share(int moves_to_go);

// The plan a front end made from its clock for the next search; it holds only while
// max_time_per_move is still its maximum (a fixed time, an analysis or a ponder search set
// another budget and leave the clock plan aside).
extern TimePlan clock_plan;

// ---- the running search (main thread) ----
// A search with the plan begins; optimum 0: no clock plan, the budget alone rules.
void policy_start(TimePlan plan);
// A ponder hit: the plan changes, what the iterations so far said stays.
void policy_replan(TimePlan plan);
bool policy_active();
// An iteration ended at elapsed seconds with best move and score.
void policy_iteration_done(Move best, int score, double elapsed);
// The optimum scaled by what the iterations so far say: more after a change of the best
// move or a drop of the score, less when one move has held for many iterations.
double policy_target();
// Whether the next iteration is likely to end within the target, at elapsed seconds.
bool policy_may_start_iteration(double elapsed);
