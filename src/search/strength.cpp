// SPDX-License-Identifier: GPL-3.0-or-later
// The levels below full strength and the weakened choice among the root lines.
#include "search/strength.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"

namespace {

// The levels the rest are drawn between, lowest first. Each anchor's level is what its
// parameters measured in matches at 10+0.1 (bench/strength.sh; the games are in docs/LEVELS.md),
// the last one the unweakened search. The horizon is in tenths of an iteration: 3.6 looks 4
// iterations deep on 6 moves in 10 and 3 on the others, so that strength grows smoothly with the
// level.
struct Anchor {
    int elo;
    int lines, margin, noise, horizon_tenths, miss_percent;
    double time_share;
};
constexpr std::array<Anchor, 6> ANCHORS = {{
    {STRENGTH_MIN_ELO, 6, 420, 200, 20, 50, 0.36},          // 24-1-75 against the next one up
    {1040, 5, 305, 143, 30, 40, 0.40},                      // 14-3-43 against the next one up
    {STRENGTH_MATE_SAFE_ABOVE, 4, 262, 121, 35, 35, 0.43},  // 13-0-27 against Stockfish 1350
    {1350, 4, 208, 95, 42, 27, 0.46},                       // 25-1-34 against Stockfish 1400
    {1640, 3, 94, 42, 66, 12, 0.58},                        // 24-1-35 against Stockfish 1700
    {STRENGTH_MAX_ELO, 2, 0, 0, 120, 0, 1.00},  // 52-1-27 against Stockfish 1800, 21-5-34 against 1900
}};
static_assert(ANCHORS.front().elo == STRENGTH_MIN_ELO && ANCHORS.back().elo == STRENGTH_MAX_ELO);

// Scores are compared within this range: a mate counts as a large material edge, not as more.
constexpr int SCORE_CLAMP = 3000;

constexpr double MOVE_SHARE_LOW = 0.6;   // a move takes at least this much of its level's share
constexpr double MOVE_SHARE_SPAN = 0.8;  // and up to this much more, at random

int between(int a, int b, int num, int den) { return a + (b - a) * num / den; }

}  // namespace

StrengthParams strength_params(int elo) {
    elo = std::clamp(elo, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO);
    size_t hi = 1;
    while (hi + 1 < ANCHORS.size() && ANCHORS[hi].elo < elo) hi++;
    const Anchor& a = ANCHORS[hi - 1];
    const Anchor& b = ANCHORS[hi];
    const int num = elo - a.elo, den = b.elo - a.elo;
    StrengthParams p;
    p.lines = between(a.lines, b.lines, num, den);
    p.margin = between(a.margin, b.margin, num, den);
    p.noise = between(a.noise, b.noise, num, den);
    p.horizon_tenths = between(a.horizon_tenths, b.horizon_tenths, num, den);
    p.miss_percent = between(a.miss_percent, b.miss_percent, num, den);
    p.time_share = a.time_share + (b.time_share - a.time_share) * num / den;
    p.avoid_mate_in_one = elo > STRENGTH_MATE_SAFE_ABOVE;
    return p;
}

uint64_t strength_random(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t& strength_rng() {
    static uint64_t state = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return state;
}

double strength_move_share(const StrengthParams& p, uint64_t& rng) {
    const double spread = double(strength_random(rng) % 1024) / 1024;
    return std::min(1.0, p.time_share * (MOVE_SHARE_LOW + MOVE_SHARE_SPAN * spread));
}

int choose_line(const StrengthLine* lines, int n, const StrengthParams& p, uint64_t& rng) {
    const int best = std::clamp(lines[0].score, -SCORE_CLAMP, SCORE_CLAMP);
    int pick = -1;
    int64_t top = INT64_MIN;
    for (int i = 0; i < std::min(n, std::max(p.lines, 1)); i++) {
        const StrengthLine& l = lines[i];
        const int s = std::clamp(l.score, -SCORE_CLAMP, SCORE_CLAMP);
        if (!l.safe || (!l.exact && i > 0) || best - s > p.margin) continue;
        // a triangular error in [-noise, noise]: small errors are common, large ones rare
        const int64_t span = 2 * int64_t(p.noise) + 1;
        const int64_t error = p.noise > 0 ? int64_t(strength_random(rng) % uint64_t(span)) +
                                                int64_t(strength_random(rng) % uint64_t(span)) - 2 * p.noise
                                          : 0;
        const int64_t seen = 2 * int64_t(s) + error;
        if (seen > top) top = seen, pick = i;
    }
    if (pick >= 0) return pick;
    for (int i = 0; i < n; i++)
        if (lines[i].safe) return i;
    return 0;
}

bool allows_mate_in_one(Move move, int side, Move last_move) {
    const uint64_t key = BOARD[KEY_WORD];
    domove(BOARD, BINDEX, move, side, 1, last_move);
    Move replies[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, replies, 1 - side, move);
    bool mate = false;
    for (int i = 0; i < n && !mate; i++) {
        const uint64_t k = BOARD[KEY_WORD];
        domove(BOARD, BINDEX, replies[i], 1 - side, 1, move);
        mate = kingincheck(BOARD, side) && !has_legal_move(BOARD, BINDEX, side, replies[i]);
        undomove(BOARD, BINDEX, replies[i], 1 - side, 1, k);
    }
    undomove(BOARD, BINDEX, move, side, 1, key);
    return mate;
}
