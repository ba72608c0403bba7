// SPDX-License-Identifier: GPL-3.0-or-later
// The root search of a level below full strength: a few lines searched exactly, then the move
// chosen among the lines of the iteration the level sees.
#include <algorithm>

#include "search/root_parts.h"
#include "search/search_state.h"
#include "search/threads.h"

namespace {

IterationLog iterations;

// The line of the deepest iteration that begins with move, or the move alone.
void set_chosen_line(PvLine& line, Move move) {
    for (int l = 0; l < iterations.count[iterations.deepest]; l++)
        if (move_id(iterations.lines[iterations.deepest][l].move) == move_id(move) && iterations.lines[iterations.deepest][l].exact)
            return void(line = iterations.deepest_lines[l]);
    set_single_move(line, move);
}

}  // namespace

Move weakened_search(int side, int depth_limit, Move last_move, const Move* list, int n, Move first,
                     const StrengthParams& p, uint64_t& rng, int& score) {
    const int lines = std::clamp(p.lines, 1, std::min(n, STRENGTH_MAX_LINES));
    if (n == 1) depth_limit = 1;  // the only move needs no thought
    // the search runs on this thread alone, as MultiPV does
    LAST_ITERATION_FINISHED.store(false);
    DEEPEST_FINISHED.store(0);
    iterations.deepest = 0;
    score = -INF;
    set_single_move(completed_line, first);
    const Move result = search_lines(side, depth_limit, last_move, list, n, first, lines, score, &iterations);
    update_elapsed();
    if (iterations.deepest == 0) return result;

    // the iteration the level looks at, and now and then a shallower one: the deeper tactic missed
    const int horizon = p.horizon_tenths / 10 + (int(strength_random(rng) % 10) < p.horizon_tenths % 10);
    int seen = std::min(iterations.deepest, horizon);
    if (int(strength_random(rng) % 100) < p.miss_percent) seen -= 1 + int(strength_random(rng) % 2);
    seen = std::max(seen, 1);
    StrengthLine* choices = iterations.lines[seen];
    const int count = iterations.count[seen];
    if (p.avoid_mate_in_one)
        for (int i = 0; i < count; i++) choices[i].safe = !allows_mate_in_one(choices[i].move, side, last_move);
    const StrengthLine& pick = choices[choose_line(choices, count, p, rng)];
    Move chosen = pick.move;
    int chosen_score = pick.score;
    if (!pick.safe) {
        // none of the lines seen is safe: the best of the deepest iteration's that is, else any root move
        chosen = 0;
        for (int l = 0; l < iterations.count[iterations.deepest] && !chosen; l++)
            if (!allows_mate_in_one(iterations.lines[iterations.deepest][l].move, side, last_move))
                chosen = iterations.lines[iterations.deepest][l].move, chosen_score = iterations.lines[iterations.deepest][l].score;
        for (int i = 0; i < n && !chosen; i++)
            if (!allows_mate_in_one(list[i] & MOVE_PROPER_MASK, side, last_move)) chosen = list[i] & MOVE_PROPER_MASK;
        if (!chosen) chosen = pick.move;  // every move allows it
    }
    if (move_id(chosen) != move_id(result)) {
        set_chosen_line(completed_line, chosen);
        completed_score = score = chosen_score;
    }
    return chosen;
}
