// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard protocol commands and its form of the search's reports.
#pragma once

#include "frontend/command.h"
#include "frontend/game/game.h"
#include "frontend/xboard/xboard_clock.h"
#include "search/report.h"

// The search's reports as xboard shows them: a header when a search starts, then per line
// "ITERATION SCORE CENTISECONDS NODES MOVES...", the score being the one the line's move beat,
// a mate as 100000 + N (mate in N moves) or -100000 - N, a bound's moves followed by "!" (at
// least the score) or "?" (at most). Of several lines of one iteration (MultiPV) only the
// first, the best. Nothing after "nopost".
void print_xboard_report(const SearchReport& r);

Next cmd_xboard(const char* line, const char* args);
Next cmd_protover(const char* line, const char* args);
Next cmd_new(const char* line, const char* args);
Next cmd_variant(const char* line, const char* args);
Next cmd_setboard(const char* line, const char* args);
Next cmd_force(const char* line, const char* args);
Next cmd_sd(const char* line, const char* args);
Next cmd_memory(const char* line, const char* args);
Next cmd_cores(const char* line, const char* args);
Next cmd_go(const char* line, const char* args);
Next cmd_result(const char* line, const char* args);
Next cmd_usermove(const char* line, const char* args);
// Take-backs.
Next cmd_undo(const char* line, const char* args);
Next cmd_remove(const char* line, const char* args);
// Thinking output ("Show Thinking") on and off.
Next cmd_post(const char* line, const char* args);
Next cmd_nopost(const char* line, const char* args);
