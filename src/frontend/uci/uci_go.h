// What a UCI "go" line asks for, and the search planned from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct SearchPlan {
    double budget;       // seconds, for the limits record (under a clock, its maximum)
    int depth;           // the root search's depth limit
    bool until_stop;     // bestmove waits for "stop"/"ponderhit" (or "quit", or the end of input)
    uint64_t nodes = UINT64_MAX;  // the search ends after about this many nodes
    int mate_moves = 0;  // a proven mate in this many moves or fewer answers at once (0: none)
    double optimum = 0;  // under a clock, the seconds aimed at (budget is the maximum); 0: none
};

GoLimits parse_go(const char* args);
SearchPlan plan_search(const GoLimits& limits, int side, int depth_limit);
