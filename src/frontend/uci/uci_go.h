// SPDX-License-Identifier: GPL-3.0-or-later
// What a UCI "go" line asks for, and the search planned from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/limits.h"
#include "search/timeman.h"

// What a "go" line asks for; times in milliseconds, -1 when not given.
struct GoLimits {
    int64_t time_ms[2] = {-1, -1};  // wtime, btime
    int64_t inc_ms[2] = {0, 0};     // winc, binc
    int moves_to_go = 0;            // 0: not given
    int64_t movetime_ms = -1;       // never below 0 when given
    int depth = 0;                  // 0: not given; at least 1 when given
    int64_t nodes = -1;             // never below 0 when given
    int mate_moves = 0;             // 0: not given
    bool infinite = false;
    bool ponder = false;
    std::vector<std::string> search_moves;  // as given, not yet checked
    int perft = -1;                 // "go perft N": count the move tree to depth N (-1: a search)
};

// A go's request and when its answer may come.
struct GoSearch {
    // The request. Under "ponder" its budget and optimum are the plan that holds from the hit,
    // and hit is that plan (none when the go names no limit: it answers at the hit).
    SearchLimits limits;
    bool until_stop = false;  // bestmove waits for "stop"/"ponderhit" (or "quit", or the end of input)
    bool until_stop_after_hit = false;  // a ponder search's bestmove still waits for "stop" after its hit
};

// The UCI clock: time_ms and inc_ms of the side to move, moves_to_go 0 when not given, and the
// "Move Overhead" each move loses.
TimePlan uci_time_plan(double time_ms, double inc_ms, int moves_to_go, double overhead_ms);

GoLimits parse_go(const char* args);
// The search a go asks for in a position with side to move, made from settings (the
// request of the options; its depth is the most a go may ask). The root moves are left to the
// caller, who knows the position.
GoSearch plan_go(const GoLimits& limits, int side, const SearchLimits& settings);
