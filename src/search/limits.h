// SPDX-License-Identifier: GPL-3.0-or-later
// What one search is asked to do: the one record a front end fills from its command and
// hands to the root search (search/root.h). Also the bounds a harness may lower, the table's
// size setting, and the one stop flag.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "search/style.h"
#include "search/timeman.h"

constexpr int DEFAULT_MAX_DEPTH = 96;
constexpr int DEFAULT_MAX_MEM_MB = 64;
constexpr double UNLIMITED_BUDGET = 1e9;  // seconds: analysis, pondering, "infinite"
constexpr int MAX_MULTI_PV = 256;

// What one search may do. Times are in seconds; each protocol turns its own units into them.
struct SearchLimits {
    int depth = DEFAULT_MAX_DEPTH;  // iterations at most
    uint64_t nodes = UINT64_MAX;    // the search ends after about this many nodes
    // Seconds from the start: a fixed time, or under a clock the plan's maximum.
    double budget = UNLIMITED_BUDGET;
    // Under a clock, the seconds the search aims at (budget is then the maximum); 0: a fixed budget.
    double optimum = 0;
    // A ponder search: no budget until the reader reports a hit (ponder_hit), which brings
    // hit, the plan of the move (its optimum 0: a fixed budget counted from the hit).
    bool ponder = false;
    TimePlan hit{0, 0};
    int mate_moves = 0;  // a mate in this many moves or fewer ends it (0: none)
    int multipv = 1;     // best root lines kept and reported per iteration
    bool own_book = true;
    // Analysis reports a new best move once its re-search has its score and line; a game
    // reports it before the re-search, with the score it beat.
    bool analysis_lines = false;
    // The level to play at below the full strength (search/strength.h); 0: the full search.
    int strength_elo = 0;
    // What searches below the root (search/style.h).
    Style style = Style::Classic;
    // The game's half-move clock at the root (plies since the last capture or pawn move): the
    // lines reported end where the fifty-move rule lets a draw be claimed.
    int halfmove_clock = 0;
    // The root moves the search may choose from (move identities); none: every legal move.
    // Moves not legal in the position are ignored; when none is left, every move counts.
    int search_moves_count = 0;
    Move search_moves[MAX_MOVES] = {};
};

// Bounds on every search that a harness may lower to keep runs short (the fuzzer does);
// the program leaves them open.
extern int search_depth_cap;
extern double search_time_cap;

// The table's size in megabytes ("memory", "Hash"), a setting the commands keep that the
// table reads when it is built (search/tt.h); no search's limit.
extern int max_mem_mb;

// The mate a root score at game ply game_ply stands for, in moves: N when the side to move
// mates in N, -N when it is mated in N, 0 when the score is no mate.
inline int mate_moves(int score, int game_ply) {
    if (score >= MATESCORE) return std::max(1, (INF - score - game_ply + 1) / 2);
    if (score <= -MATESCORE) return -std::max(1, (score + INF - game_ply) / 2);
    return 0;
}

// Whether a root score at game ply game_ply is a mate in moves moves or fewer for the side to move.
inline bool mate_within(int score, int game_ply, int moves) {
    return moves > 0 && score >= MATESCORE && (INF - score - game_ply + 1) / 2 <= moves;
}

// The one flag another thread raises to end the running search ("stop", "?", a line that ends
// an analysis or a ponder, "quit"). The search reads it with the clock.
extern std::atomic<bool> STOP_REQUESTED;
