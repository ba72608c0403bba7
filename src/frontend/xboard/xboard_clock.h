// The xboard clock commands and the budget a search plans with from them.
#pragma once

#include "frontend/command.h"
#include "search/timeman.h"

// The maximum per move the last "level" planned.
extern double level_time_per_move;

// The xboard clock as the commands left it: the level's moves per control, and both clocks
// in centiseconds.
extern int max_moves;
extern double time_left_computer;
extern double time_left_opponent;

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

Next cmd_time(const char* line, const char* args);
Next cmd_otim(const char* line, const char* args);
Next cmd_level(const char* line, const char* args);
Next cmd_st(const char* line, const char* args);
