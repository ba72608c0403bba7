// Settings changed only by commands, and the search results the front end reads.
#pragma once

extern int max_depth;
extern int max_mem_mb;
extern int max_cores;
extern double max_time_per_move;
extern int max_moves;
extern double time_left_computer;
extern double time_left_opponent;
// Whether the root search asks the opening book first.
extern bool own_book;

constexpr int DEFAULT_MAX_DEPTH = 96;
constexpr int DEFAULT_MAX_MEM_MB = 64;
// Seconds a move until a clock command sets a budget, so a front end that sends no clock
// (or a person at the console) still plays against a search.
constexpr double DEFAULT_TIME_PER_MOVE = 3.0;

// Bounds on every search that a harness may lower to keep runs short (the fuzzer does);
// the program leaves them open.
extern int search_depth_cap;
extern double search_time_cap;
