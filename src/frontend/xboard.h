// The xboard protocol commands and the time budget.
#pragma once

#include "frontend/command.h"
#include "frontend/game.h"
#include "search/report.h"

extern const char* const ENGINE_NAME;

// Set by "xboard": a front end speaks the xboard protocol (no prompt).
extern int xboard_mode;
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


// The search's reports as xboard shows them: a header when a search starts, then per line
// "ITERATION SCORE CENTISECONDS NODES MOVES...", the score being the one the line's move beat.
void print_xboard_report(const SearchReport& r);

Next cmd_xboard(const char* line, const char* args);
Next cmd_protover(const char* line, const char* args);
Next cmd_time(const char* line, const char* args);
Next cmd_otim(const char* line, const char* args);
Next cmd_level(const char* line, const char* args);
Next cmd_new(const char* line, const char* args);
Next cmd_setboard(const char* line, const char* args);
Next cmd_force(const char* line, const char* args);
Next cmd_sd(const char* line, const char* args);
Next cmd_memory(const char* line, const char* args);
Next cmd_cores(const char* line, const char* args);
Next cmd_go(const char* line, const char* args);
Next cmd_result(const char* line, const char* args);
Next cmd_usermove(const char* line, const char* args);
// Take-backs and the fixed time per move.
Next cmd_undo(const char* line, const char* args);
Next cmd_remove(const char* line, const char* args);
Next cmd_st(const char* line, const char* args);
