// SPDX-License-Identifier: GPL-3.0-or-later
// UCI mode: the handshake, the UCI commands, the search's answers and the clock budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/command.h"
#include "frontend/uci/uci_go.h"
#include "frontend/uci/uci_info.h"
#include "search/limits.h"
#include "search/timeman.h"

// Set by "uci" and never cleared: the rest of the run speaks UCI.
extern bool uci_mode;

// "position" with its arguments: sets the position and plays the moves as "usermove" in force
// mode does, each key on Hash_Stack; the table is kept, as a game under xboard keeps it.
// A move that is not legal ends the list.
void uci_position(const char* args);

Next cmd_uci(const char* line, const char* args);
// Runs UCI commands from the shared input until "quit" or the end of input. While a search
// runs, "stop", "quit" and "isready" are answered at once (see frontend/uci_listen.h).
void run_uci_commands();
