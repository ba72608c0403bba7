// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard clock commands and the budget a search plans with from them.
#pragma once

#include "frontend/command.h"
#include "search/limits.h"
#include "search/timeman.h"

constexpr double LATENCY_RESERVE_MS = 50;  // an xboard move's allowance for the pipe, the adapter and the GUI
constexpr double XBOARD_INC_SHARE = 0.75;  // of each xboard increment, the part planned to be spent
// Seconds a move until a clock command sets a budget, so a front end that sends no clock
// (or a person at the console) still plays against a search.
constexpr double DEFAULT_TIME_PER_MOVE = 3.0;

// The plan of the engine's next move as the clock commands left it, in seconds: the budget
// (under a clock, the plan's maximum) and the optimum aimed at (0: a fixed time, "st").
extern double max_time_per_move;
extern double clock_optimum;
// The maximum per move the last "level" planned.
extern double level_time_per_move;

// The xboard clock as the commands left it: the level's moves per control, and both clocks
// in centiseconds.
extern int max_moves;
extern double time_left_computer;
extern double time_left_opponent;

// The xboard clock. mps is the level's moves per control (0: the whole game, or increments
// only), moves_made the moves the engine has made since the position was set up.
int xboard_moves_to_go(int mps, int moves_made);  // 0 when the level names no move count
TimePlan xboard_time_plan(double clock_cs, double inc_seconds, int mps, int moves_made);

// The plan "time" makes from the clock (centiseconds), the level's increment and move count,
// and the game ply at the "time" command, which comes before the opponent's move.
TimePlan time_plan(double time_left_cs, double inc_seconds, int moves_per_control, int ply);
// The plan of the first move under a "level" control of base minutes:seconds, before any
// "time" command: the whole base on the clock.
TimePlan level_plan(int minutes, int seconds, double inc_seconds, int moves_per_control);

// The plan a search starting now makes with the engine's clock at time_left_cs (the last
// "time" when negative); when no clock applies ("st", or no clock given yet) the fixed budget
// otherwise, with no optimum.
TimePlan plan_for_clock(double time_left_cs, double otherwise);

// Sets max_time_per_move (the maximum) and its optimum for a search about to start from the
// last clock the front end gave (unless "st" fixed it or no "time" came since the last "level").
void plan_from_clock();
// The request of a game search (or a ponder search's hit) under that plan.
SearchLimits xboard_limits();

Next cmd_time(const char* line, const char* args);
Next cmd_otim(const char* line, const char* args);
Next cmd_level(const char* line, const char* args);
Next cmd_st(const char* line, const char* args);
