// The xboard clock commands and the budget a search plans with from them.
#pragma once

#include "frontend/command.h"

// The per-move time computed by the last "level"; used by "time".
extern double level_time_per_move;

// The xboard clock as the commands left it: the level's moves per control, and both clocks
// in centiseconds.
extern int max_moves;
extern double time_left_computer;
extern double time_left_opponent;

// The budget "time" computes from the clock (centiseconds), the level's increment and move
// count, and the game ply at the "time" command, which comes before the opponent's move.
double time_budget(double time_left_cs, double inc_seconds, int moves_per_control, int ply);
// The budget of the first move under a "level" control of base minutes:seconds, before any
// "time" command: the whole base on the clock.
double level_budget(int minutes, int seconds, double inc_seconds, int moves_per_control);

// The budget a search starting now plans with the engine's clock at time_left_cs (the last
// "time" when negative); otherwise when no clock applies ("st", or no clock given yet).
double budget_for_clock(double time_left_cs, double otherwise);

// Sets max_time_per_move for a search about to start from the last clock the front end gave
// (unless "st" fixed it or no "time" came since the last "level").
void plan_from_clock();

Next cmd_time(const char* line, const char* args);
Next cmd_otim(const char* line, const char* args);
Next cmd_level(const char* line, const char* args);
Next cmd_st(const char* line, const char* args);
