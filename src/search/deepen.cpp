// SPDX-License-Identifier: GPL-3.0-or-later
// Iterative deepening over the root list: the main thread's and the helpers'. Each thread runs
// the same loop (iterate); what differs is the iteration it takes next, the iteration itself
// (the main thread's reports and keeps the line, a helper's publishes what it finished) and the
// main thread's take-over of a deeper iteration a helper has finished.
#include "search/root_parts.h"

#include <algorithm>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/alphabeta.h"
#include "search/progress.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// Where one thread's deepening stands between its iterations.
struct Deepening {
    int side;
    Move last_move;
    Move* list;  // the root moves, their score fields the last iteration's order
    int n;
    int depth_limit;
    uint64_t key;   // the root position's
    bool threaded;  // helpers search beside the main thread
    ChildSearch child;  // what searches below the root: the style's alphabeta
    Move first;     // searched first in the next iteration: the last iteration's best
    Move result;    // the move of the last iteration finished (first while none is)
    int score = -INF;       // the last iteration's score, finished or not
    int last_score = -INF;  // the one before, taken back when another thread overtakes an iteration
    int completed = 0;      // the last iteration searched to its end or cut short by the clock
    int finished = 0;       // the last iteration finished (or taken over)
};

Deepening start_deepening(int side, Move last_move, Move* list, int n, Move first, int depth_limit) {
    return {side, last_move, list, n, depth_limit, BOARD[KEY_WORD], search_threads() > 1, child_search(running_limits.style),
            first, first};
}

// How an iteration ended.
enum class Outcome {
    Finished,   // every root move searched
    CutShort,   // the clock (or a stop) ended it among the other moves: it counts for nothing
    Stopped,    // it ended during the first move: so does the deepening
    Overtaken,  // the main thread dropped it because another thread has finished it
};

// The first move of iteration i with the full window: the value for the side to reply.
int search_first(const Deepening& d, int i) {
    domove(BOARD, BINDEX, d.first, d.side, 1, d.last_move);
    const int v = d.child(1 - d.side, i - 1, PLY + 1, d.first, -INF, INF, 1, 1);
    undomove(BOARD, BINDEX, d.first, d.side, 1, d.key);
    return v;
}

// Another root move m of iteration i: a null-window test just above score and, when m beats
// it, a re-search above score for its own. With report_bound set (a game's main thread), the
// beaten score is reported with m before the re-search.
int search_against(const Deepening& d, int i, Move m, int score, bool report_bound) {
    domove(BOARD, BINDEX, m, d.side, 1, d.last_move);
    int s = -d.child(1 - d.side, i - 1, PLY + 1, m, int16_t(-score - 1), int16_t(-score), 1, 1);
    if (s > score) {
        if (report_bound && !TIMEOUT) {
            update_elapsed();
            PvLine just_m;
            set_single_move(just_m, m);
            report_line(i, score, just_m, ScoreBound::Lower, s);
        }
        s = -d.child(1 - d.side, i - 1, PLY + 1, m, -INF, int16_t(-score), 1, 1);
    }
    undomove(BOARD, BINDEX, m, d.side, 1, d.key);
    return s;
}

// The main thread's iteration i: each root move's search announced, the line of each new best
// move checked, and the finished iteration reported, kept and told to the timekeeper.
Outcome main_iteration(Deepening& d, int i) {
    start_root_move(i, 1, 1, d.first);
    const int v = search_first(d, i);
    d.score = std::max(-v, -INF);
    if (TIMEOUT) return OVERTAKEN ? Outcome::Overtaken : Outcome::Stopped;
    PvLine line;  // of the iteration's best move so far
    set_checked_line(line, d.first, PV_TABLE[1], PV_LENGTH[1], d.side, d.last_move, i);
    Move best = d.first;
    bool cut = false;
    int started = 1;  // root moves whose search has started in this iteration
    for (int j = 0; j < d.n; j++) {
        const Move m = d.list[j] & MOVE_PROPER_MASK;
        if (move_id(m) == move_id(d.first)) {
            d.list[j] = with_score(m, -v);
            continue;
        }
        start_root_move(i, j + 1, ++started, m);
        const int s = search_against(d, i, m, d.score, !running_limits.analysis_lines);
        if (TIMEOUT) {
            cut = true;
            break;
        }
        if (s > d.score) {
            d.list[j] = with_score(m, s);
            best = m;
            d.score = s;
            set_checked_line(line, m, PV_TABLE[1], PV_LENGTH[1], d.side, d.last_move, i);
            if (running_limits.analysis_lines) {
                update_elapsed();
                report_line(i, d.score, line);
            }
        } else {
            d.list[j] = with_score(m, s - j);
        }
    }
    if (TIMEOUT && OVERTAKEN) return Outcome::Overtaken;
    sort_moves(d.list, d.n);
    update_elapsed();
    if (!cut) {
        d.result = best;
        completed_line = line;
        completed_depth = i;
        completed_score = d.score;
        report_line(i, d.score, completed_line);
        d.finished = i;
        time_iteration_done(d.result, d.score);
    }
    d.first = best;
    return cut ? Outcome::CutShort : Outcome::Finished;
}

// A helper's iteration i, silent: it starts the other moves at a different one (to fill the
// table where the main thread will look later), keeps the line below each new best move and
// publishes the iteration once finished. Only the main thread drops an iteration another has
// finished: a helper is never overtaken.
Outcome helper_iteration(Deepening& d, int i, int helper, HelperResult& own) {
    const int v = search_first(d, i);
    d.score = std::max(-v, -INF);
    if (TIMEOUT) return Outcome::Stopped;
    keep_below(own.below);
    Move best = d.first;
    bool cut = false;
    for (int jj = 0; jj < d.n; jj++) {
        const int j = (jj + helper) % d.n;
        const Move m = d.list[j] & MOVE_PROPER_MASK;
        if (move_id(m) == move_id(d.first)) {
            d.list[j] = with_score(m, -v);
            continue;
        }
        const int s = search_against(d, i, m, d.score, false);
        if (TIMEOUT) {
            cut = true;
            break;
        }
        if (s > d.score) {
            d.list[j] = with_score(m, s);
            best = m;
            d.score = s;
            keep_below(own.below);
        } else {
            d.list[j] = with_score(m, s - j);
        }
    }
    sort_moves(d.list, d.n);
    if (!cut) {
        d.result = best;
        own.iteration = i, own.score = d.score, own.move = d.result;
        publish_helper_iteration(own, d.depth_limit);
        d.finished = i;
    }
    d.first = best;
    return cut ? Outcome::CutShort : Outcome::Finished;
}

// The main thread takes over the deepest iteration a helper has finished when it is deeper
// than its own: its move, score and checked line, reported and told to the timekeeper.
void take_over_deeper(Deepening& d) {
    const HelperResult h = deepest_helper_result();
    if (h.iteration <= d.finished) return;
    d.completed = d.finished = h.iteration;
    d.score = d.last_score = h.score;
    d.result = d.first = h.move;
    set_checked_line(completed_line, h.move, h.below.moves, h.below.length, d.side, d.last_move, h.iteration);
    completed_depth = h.iteration;
    completed_score = h.score;
    time_iteration_done(h.move, h.score);
    report_line(h.iteration, h.score, completed_line);
}

// The iteration the thread searches next; 0 ends its deepening. The main thread goes one
// beyond its last (or beyond a deeper one a helper finished) while the budget allows; a helper
// takes the one helper_next_iteration gives it.
int next_iteration(Deepening& d, int helper) {
    if (helper) {
        const int i = helper_next_iteration(d.completed, d.depth_limit);
        return i > d.depth_limit ? 0 : i;
    }
    if (d.threaded) take_over_deeper(d);
    const int i = d.completed + 1;
    return i > d.depth_limit || !may_start_iteration() ? 0 : i;
}

// The deepening loop of the main thread (helper 0) or of helper number helper (own: what it
// publishes). The score it leaves is the last iteration's, finished or cut among the other
// moves; a cut in the first move's search leaves the one before.
void iterate(Deepening& d, int helper, HelperResult* own) {
    for (int i; (i = next_iteration(d, helper)) != 0;) {
        CURRENT_ITERATION = i;
        // the helpers choose their iterations by where the threads are
        struct Mark {
            int iteration;
            bool marked;
            ~Mark() {
                if (marked) leave_iteration(iteration);
            }
        } mark{i, d.threaded};
        if (d.threaded) enter_iteration(i);

        const Outcome o = helper ? helper_iteration(d, i, helper, *own) : main_iteration(d, i);
        if (o == Outcome::Overtaken) {  // another thread finished this iteration: on beyond it
            TIMEOUT = 0, OVERTAKEN = false;
            d.score = d.last_score;
            continue;
        }
        if (o == Outcome::Stopped) {  // the first move's search was cut: its value is none
            d.score = d.last_score;
            break;
        }
        d.completed = i;
        d.last_score = d.score;
        // a cut ends the deepening: every search after it would return at once
        if (o == Outcome::CutShort) break;
        if (mate_within(d.score, PLY, running_limits.mate_moves)) break;
    }
}

}  // namespace

Move deepen(int side, Move last_move, Move* list, int n, Move first, int depth_limit, bool wake_helpers,
            int& score) {
    Deepening d = start_deepening(side, last_move, list, n, first, depth_limit);
    set_single_move(completed_line, first);
    start_helpers(side, depth_limit, last_move, wake_helpers);
    iterate(d, 0, nullptr);
    // the answer does not wait for the helpers: they end on their own, joined by the next search
    end_helpers();
    // a helper that finished a deeper iteration has the better move
    take_over_deeper(d);
    score = d.score;
    return d.result;
}

void helper_rootsearch(int side, int depth_limit, Move last_move, int helper) {
    search_visits = 0;
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    if (n == 0) return;
    Deepening d = start_deepening(side, last_move, list, n, first, depth_limit);
    HelperResult own;
    iterate(d, helper, &own);
}
