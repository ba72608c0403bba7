// SPDX-License-Identifier: GPL-3.0-or-later
// Playing strength below the full: a level on a rating scale, what it allows the root search,
// and how it picks a move among the root lines it searched.
#pragma once

#include <cstdint>

#include "board/types.h"

// The levels run on Stockfish's UCI_Elo scale at 10+0.1, from the lowest level measured to the
// full strength as measured (docs/LEVELS.md); a level at or above the top plays at full strength.
constexpr int STRENGTH_MIN_ELO = 840;
constexpr int STRENGTH_MAX_ELO = 1830;
// Levels above it never play a move that lets the opponent mate at once.
constexpr int STRENGTH_MATE_SAFE_ABOVE = 1220;
// At most this many root lines are searched exactly for a weakened choice.
constexpr int STRENGTH_MAX_LINES = 8;

// Whether a level (a search limits record's strength_elo) plays below the full strength.
inline bool strength_weakened(int level) { return level > 0 && level < STRENGTH_MAX_ELO; }

// What a level allows the root search.
struct StrengthParams {
    int lines;           // root lines searched with exact scores, the choices
    int margin;          // centipawns a choice may lose against the best line seen
    int noise;           // centipawns of random error on each line's score, at most
    int horizon_tenths;  // deepest iteration whose lines the choice looks at, in tenths: 36 is
                         // 4 iterations on 6 moves in 10 and 3 on the others
    int miss_percent;    // chance that the choice looks one or two iterations shallower still
    double time_share;   // share of the clock's budget that the move may take
    bool avoid_mate_in_one;  // never a move that lets the opponent mate at once
};
StrengthParams strength_params(int elo);

// One root line as the choice sees it: its move, its score from the side to move's view, whether
// the score is exact (not a bound from a null-window test) and whether it is safe to play.
struct StrengthLine {
    Move move;
    int score;
    bool exact;
    bool safe = true;
};

// The random source of the choice: a 64-bit state a step moves on (splitmix64).
uint64_t strength_random(uint64_t& state);
// The program's state of it, seeded once from the clock so that games differ.
uint64_t& strength_rng();
// The share of its budget one move takes: the level's share, varied at random from move to
// move as a person's time is (0.6 to 1.4 times it, at most the whole budget).
double strength_move_share(const StrengthParams& p, uint64_t& rng);

// The index of the line to play among lines[0..n), best first: among the first p.lines lines
// that are exact, safe and within p.margin of the best, the one whose score with a random error
// of at most p.noise is highest. When no line is safe, the first safe one of all; when none is,
// the first. n is at least 1.
int choose_line(const StrengthLine* lines, int n, const StrengthParams& p, uint64_t& rng);

// Whether the side to move, by playing move, lets the opponent mate in one (the position is
// left as it was).
bool allows_mate_in_one(Move move, int side, Move last_move);
