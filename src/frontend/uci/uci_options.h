// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI options.
#pragma once

#include <string>
#include <vector>

// "Move Overhead": milliseconds each move loses to the pipe, the adapter and the GUI, kept
// back from the clock for this move and every one planned for.
constexpr int DEFAULT_MOVE_OVERHEAD_MS = 30;
constexpr int MAX_MOVE_OVERHEAD_MS = 5000;
extern int move_overhead_ms;

// "id" lines, one "option" line per option, "uciok".
void print_handshake();
// "setoption name NAME [value VALUE]" split into words; names are matched without regard to case.
void uci_setoption(const std::vector<std::string>& words);
