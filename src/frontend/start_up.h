// The one start-up of the engine's tables, shared by the program, the tests, the fuzzers and
// the benchmark.
#pragma once

// Builds the attack tables, clears the killers and counter moves, allocates the table from
// max_mem_mb, and registers xboard's printer of the search's reports ("uci" replaces it).
void init_engine();
