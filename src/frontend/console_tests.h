// SPDX-License-Identifier: GPL-3.0-or-later
// The console test commands: perft, hash and the EPD runner.
#pragma once

#include "frontend/command.h"

constexpr int PERFT_DEPTH = 6;
// The depth "perft" counts to; only a harness that needs it short lowers it.
extern int perft_depth;
constexpr int EPD_DEPTH = 9;
constexpr double EPD_TIME_PER_MOVE = 1000000.0;

Next cmd_perft(const char* line, const char* args);
Next cmd_hash(const char* line, const char* args);
Next cmd_test(const char* line, const char* args);

// The expected move after "bm" on an EPD line (the run of letters and digits); false when none.
bool epd_expected_move(const char* line, char* expected, size_t size);
