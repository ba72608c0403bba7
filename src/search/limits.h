// What one search may do and how it is told to stop: the settings the commands keep between
// searches, the record a front end fills for one search, and the one stop flag.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "board/types.h"

constexpr int DEFAULT_MAX_DEPTH = 96;
constexpr int DEFAULT_MAX_MEM_MB = 64;
// Seconds a move until a clock command sets a budget, so a front end that sends no clock
// (or a person at the console) still plays against a search.
constexpr double DEFAULT_TIME_PER_MOVE = 3.0;
constexpr double UNLIMITED_BUDGET = 1e9;  // seconds: analysis, pondering, "infinite"
constexpr int MAX_MULTI_PV = 256;

// The settings, changed only by commands and read when a search starts.
extern int max_depth;
extern int max_mem_mb;
extern int max_cores;
extern double max_time_per_move;
// Whether the root search asks the opening book first.
extern bool own_book;
// Best root lines reported per iteration (UCI's MultiPV); 1 is the single-line search of a game.
extern int search_multipv;
// Whether play is weakened (UCI_LimitStrength), and to what level (UCI_Elo; search/strength.h).
extern bool strength_limited;
extern int strength_elo;
// Bounds on every search that a harness may lower to keep runs short (the fuzzer does);
// the program leaves them open.
extern int search_depth_cap;
extern double search_time_cap;

// What one search may do besides its depth limit (rootsearch's argument).
struct SearchLimits {
    double budget = DEFAULT_TIME_PER_MOVE;  // seconds from the start (or from a ponder hit)
    // Under a clock, the seconds the search aims at (budget is then the clock's maximum);
    // 0: a fixed budget.
    double optimum = 0;
    uint64_t nodes = UINT64_MAX;            // the search ends after about this many nodes
    int mate_moves = 0;                     // a mate in this many moves or fewer ends it (0: none)
    int multipv = 1;
    bool own_book = true;
    // Analysis reports a new best move once its re-search has its score and line; a game
    // reports it before the re-search, with the score it beat.
    bool analysis_lines = false;
    // The level to play at below the full strength (search/strength.h); 0: the full search.
    int strength_elo = 0;
    // The root moves the search may choose from (move identities); none: every legal move.
    // Moves not legal in the position are ignored; when none is left, every move counts.
    int search_moves_count = 0;
    Move search_moves[MAX_MOVES] = {};
};

// The optimum of the clock plan a front end made for max_time_per_move, its maximum; it holds
// while max_time_per_move is that maximum (a fixed time per move set since leaves it aside).
extern double clock_optimum;
extern double clock_optimum_for;
// Sets max_time_per_move to a clock plan's maximum, with its optimum.
inline void set_clock_plan(double optimum, double maximum) {
    clock_optimum = optimum;
    clock_optimum_for = max_time_per_move = maximum;
}

// The record the settings give: max_time_per_move (and clock_optimum), own_book, search_multipv.
SearchLimits standing_limits();
// The record the running (or next) search obeys: the innermost LimitsScope's, else the
// settings' as they stand.
const SearchLimits& search_limits();

// Installs limits for the searches of one scope and restores the previous record at its end.
class LimitsScope {
public:
    explicit LimitsScope(const SearchLimits& limits);
    ~LimitsScope();
    LimitsScope(const LimitsScope&) = delete;
    LimitsScope& operator=(const LimitsScope&) = delete;

private:
    SearchLimits limits_;
    const SearchLimits* previous_;
};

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
