// UCI mode: the handshake, the UCI commands, the search's answers and the clock budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/clock.h"
#include "frontend/commands.h"

// Set by "uci" and never cleared: the rest of the run speaks UCI.
extern bool uci_mode;

// "Move Overhead": milliseconds each move loses to the pipe, the adapter and the GUI, kept
// back from the clock for this move and every one planned for.
constexpr int DEFAULT_MOVE_OVERHEAD_MS = 30;
constexpr int MAX_MOVE_OVERHEAD_MS = 5000;
extern int move_overhead_ms;
constexpr double UNLIMITED_BUDGET = 1e9;       // seconds: "infinite" and depth-only searches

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
};

struct SearchPlan {
    double budget;       // seconds, for max_time_per_move
    int depth;           // the root search's depth limit
    bool until_stop;     // bestmove waits for "stop"/"ponderhit" (or "quit", or the end of input)
    uint64_t nodes = UINT64_MAX;  // the search ends after about this many nodes
    int mate_moves = 0;  // a proven mate in this many moves or fewer answers at once (0: none)
    double optimum = 0;  // seconds the search aims at under a clock (0: no clock, the budget rules)
};

GoLimits parse_go(const char* args);
// The plan for one move with time_ms left on the clock (moves_to_go 0: not given).
TimePlan uci_time_plan(double time_ms, double inc_ms, int moves_to_go);
SearchPlan plan_search(const GoLimits& limits, int side, int depth_limit);
// "cp S" or "mate M" (moves, negative when the side to move is mated) for a root score.
void uci_score_text(int score, int game_ply, char* text, size_t size);

// "position" with its arguments: sets the position and plays the moves as "usermove" in force
// mode does, each key on Hash_Stack; the table is kept, as a game under xboard keeps it.
// A move that is not legal ends the list.
void uci_position(const char* args);

Next cmd_uci(const char* line, const char* args);
// Runs UCI commands from the shared input until "quit" or the end of input. While a search
// runs, "stop", "quit" and "isready" are answered at once (see frontend/input.h).
void run_uci_commands();
