// SPDX-License-Identifier: GPL-3.0-or-later
// What xboard's searches hear while they run (the reader's tables, frontend/input.h): the
// game search's table, and the words the ponder and analysis tables share with it.
#pragma once

#include <string>

#include "frontend/input.h"

// A game search on the engine's time: "?" moves now, "quit" ends it for good (then the move
// is not played). A script's lines wait for the loop, and its end leaves the search running.
extern const ListenTable XBOARD_THINKING;

// "quit" during an xboard search: it stops the search (a script's game search runs on) and,
// outside a script, ends the program once the search is over. Waits: the loop then quits.
Heard xboard_quit(bool game_search);
// Lines that change nothing a search depends on: they wait for the loop without ending an
// analysis or a ponder search.
bool xboard_passive(const std::string& word);
// The end of the input during a ponder search or an analysis: nothing is left to end it, and
// nobody waits for a move.
AtEnd xboard_open_search_ends();
