// SPDX-License-Identifier: GPL-3.0-or-later
// MultiPV at the root: the best few root moves, each with an exact score and its line.
#include "search/root_parts.h"

#include <algorithm>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/alphabeta.h"
#include "search/style.h"
#include "search/progress.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// One root move under MultiPV: its score and line of the last completed iteration, and those
// of the iteration being searched. exact is false when a null-window test only bounded it.
struct RootLine {
    Move move;
    int score;
    bool exact;
    PvLine line;
};
RootLine root_lines[MAX_MOVES], trial_lines[MAX_MOVES];

constexpr int OBVIOUS_MIN_DEPTH = 4;  // a weakened search sees this deep before it calls a move obvious
constexpr int OBVIOUS_GAP = 300;      // centipawns by which the best line leads the next in an obvious move

void keep_iteration(IterationLog& log, int i, int lines) {
    if (i > PV_MAX) return;
    log.count[i] = std::min(lines, STRENGTH_MAX_LINES);
    for (int l = 0; l < log.count[i]; l++) {
        log.lines[i][l] = {root_lines[l].move, root_lines[l].score, root_lines[l].exact};
        log.deepest_lines[l] = root_lines[l].line;
    }
    log.deepest = i;
}

// One move far ahead of the rest: a weakened search plays it at once, as a person would.
bool obvious_move(int i, int lines) {
    return i >= OBVIOUS_MIN_DEPTH && lines >= 2 && root_lines[1].exact &&
           root_lines[0].score - root_lines[1].score >= OBVIOUS_GAP;
}

// The K-th best of the scores searched so far in this iteration.
int kth_best(int searched, int lines) {
    int scores[MAX_MOVES];
    for (int i = 0; i < searched; i++) scores[i] = trial_lines[i].score;
    std::nth_element(scores, scores + lines - 1, scores + searched, std::greater<int>());
    return scores[lines - 1];
}

}  // namespace

// Iterative deepening that keeps the best `lines` root moves with exact scores: the first
// `lines` moves of an iteration get the full window; each later move a null-window test at the
// worst score among the best so far and, when it beats it, a re-search above it. At the end of
// each completed iteration the best lines are printed, numbered from 1. Returns the best move
// of the last completed iteration (first when none completed) and leaves its score in score.
Move search_lines(int side, int depth_limit, Move last_move, const Move* list, int n, Move first, int lines,
                  int& score, IterationLog* log) {
    const ChildSearch alphabeta = child_search(running_limits.style);
    const uint64_t k = BOARD[KEY_WORD];
    root_lines[0] = {first, -INF, false, {}};
    set_single_move(root_lines[0].line, first);
    for (int j = 0, at = 1; j < n; j++) {
        if (move_id(list[j]) == move_id(first)) continue;
        root_lines[at] = {list[j] & MOVE_PROPER_MASK, -INF, false, {}};
        set_single_move(root_lines[at].line, list[j]);
        at++;
    }
    Move result = first;
    for (int completed = 0;;) {
        const int i = completed + 1;
        if (i > depth_limit || !may_start_iteration()) break;
        CURRENT_ITERATION = i;
        int searched = 0;
        for (; searched < n; searched++) {
            const Move m = root_lines[searched].move;
            start_root_move(i, searched + 1, searched + 1, m);
            const int floor = searched >= lines ? kth_best(searched, lines) : -INF;
            domove(BOARD, BINDEX, m, side, 1, last_move);
            int s;
            if (floor == -INF) {
                s = -alphabeta(1 - side, i - 1, PLY + 1, m, -INF, INF, 1, 1);
            } else {
                s = -alphabeta(1 - side, i - 1, PLY + 1, m, int16_t(-floor - 1), int16_t(-floor), 1, 1);
                if (s > floor && !TIMEOUT) s = -alphabeta(1 - side, i - 1, PLY + 1, m, -INF, int16_t(-floor), 1, 1);
            }
            undomove(BOARD, BINDEX, m, side, 1, k);
            if (TIMEOUT) break;
            RootLine& t = trial_lines[searched];
            t = {m, std::max(s, -INF), s > floor, {}};
            if (t.exact) set_checked_line(t.line, m, PV_TABLE[1], PV_LENGTH[1], side, last_move, i);
            else set_single_move(t.line, m);
        }
        update_elapsed();
        if (searched < n) break;  // timed out: the iteration counts for nothing

        std::copy(trial_lines, trial_lines + n, root_lines);
        std::stable_sort(root_lines, root_lines + n, [](const RootLine& a, const RootLine& b) {
            return a.score != b.score ? a.score > b.score : a.exact && !b.exact;
        });
        for (int l = 0; l < lines; l++) {
            const RootLine& r = root_lines[l];
            report_line(i, r.score, r.line, r.exact ? ScoreBound::Exact : ScoreBound::Upper, r.score, l + 1);
        }
        result = root_lines[0].move;
        score = root_lines[0].score;
        completed_line = root_lines[0].line;
        completed_depth = i;
        completed_score = score;
        completed = i;
        time_iteration_done(result, score);
        if (log) keep_iteration(*log, i, lines);
        if (mate_within(score, PLY, running_limits.mate_moves) || (log && obvious_move(i, lines))) break;
    }
    return result;
}
