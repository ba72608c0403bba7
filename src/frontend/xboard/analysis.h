// SPDX-License-Identifier: GPL-3.0-or-later
// xboard's analysis mode: the position is searched without limit and never played.
#pragma once

#include "frontend/command.h"

// Set by "analyze", cleared by "exit".
extern bool analysing;

// Runs the analysis of the current position when analysis mode is on and this position has
// not been analysed to its end yet; it lasts until a line that changes something arrives.
void analyse_if_due();
// "stat01: TIME NODES DEPTH MOVESLEFT TOTALMOVES CURMOVE" for the running (or last) analysis.
void print_analysis_status();

Next cmd_analyze(const char* line, const char* args);
Next cmd_exit(const char* line, const char* args);
Next cmd_status(const char* line, const char* args);
