// The xboard protocol commands and the time budget.
#pragma once

#include "frontend/commands.h"

extern const char* const ENGINE_NAME;

// The budget "time" computes from the clock (centiseconds), the level's increment and move
// count, and the game ply at the "time" command, which comes before the opponent's move.
double time_budget(double time_left_cs, double inc_seconds, int moves_per_control, int ply);
// The budget of the first move under a "level" control of base minutes:seconds, before any
// "time" command: the whole base on the clock.
double level_budget(int minutes, int seconds, double inc_seconds, int moves_per_control);

// The budget a search starting now plans with the engine's clock at time_left_cs (the last
// "time" when negative); otherwise when no clock applies ("st", or no clock given yet).
double budget_for_clock(double time_left_cs, double otherwise);

// The legal move of the position that a parsed user move stands for, or 0. An opponent's
// castling is judged by the rules of chess, not by the generators' stricter conditions.
Move legal_user_move(Move parsed);

void new_game(const char* fen);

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
Next cmd_option(const char* line, const char* args);
