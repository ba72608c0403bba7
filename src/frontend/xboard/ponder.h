// SPDX-License-Identifier: GPL-3.0-or-later
// Pondering: after its move the engine searches the reply it expects, on the opponent's time.
#pragma once

#include "board/types.h"
#include "frontend/command.h"
#include "search/result.h"

// Set by "hard", cleared by "easy".
extern bool ponder_on;

// The engine has just played the result's move: the reply its line expects is the one to
// ponder on (none when the line is shorter).
void note_engine_move(const SearchResult& result);
// Ponders on the expected reply when there is one and pondering is on. A hit is answered as
// "usermove" answers; any other line that matters stops the search, takes the expected move
// back and is then run as usual.
void ponder_if_due();

Next cmd_hard(const char* line, const char* args);
Next cmd_easy(const char* line, const char* args);
