// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the fuzz targets: tables built once, output silenced, small limits.
#pragma once

// Builds the engine's tables once, sends standard output to /dev/null and caps searches,
// perft and the transposition table so that every input runs in milliseconds.
void fuzz_start_up();

// Returns every setting and the loop state to their start values, so runs do not depend
// on the inputs before them.
void fuzz_reset_state();

// Sets up a FEN position as "setboard" does, without rebuilding the transposition table.
void fuzz_set_position(const char* fen);
