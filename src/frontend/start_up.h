// SPDX-License-Identifier: GPL-3.0-or-later
// The one start-up of the engine's tables, shared by the program, the tests, the fuzzers and
// the benchmark.
#pragma once

// Builds the attack tables, clears the killers and counter moves, allocates the table from
// max_mem_mb, and registers the printers of the book's notes and of the search's reports in
// xboard's form ("uci" replaces the latter).
void init_engine();
