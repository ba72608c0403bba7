// Iterative deepening over the root list: the main thread's and the helpers'.
#include "search/root_parts.h"

#include <algorithm>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/alphabeta.h"
#include "search/progress.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

// Iterative deepening over the root list. helper is 0 for the main thread, which watches the
// budget, prints and keeps the line; a helper (1 and up) searches silently the iterations
// helper_next_iteration gives it until its depth limit or until it is stopped. finished
// receives the last iteration finished (or taken over); an iteration cut short by the clock
// does not count.
Move deepen(int side, Move last_move, Move* list, int n, Move first, int depth_limit, int helper, int& score,
            int& finished) {
    const bool main = helper == 0;
    const ChildSearch alphabeta = child_search(running_limits.style);
    const bool has_helpers = search_threads() > 1;
    const uint64_t k = BOARD[KEY_WORD];
    score = -INF;
    int last_score = -INF;  // the last iteration's, taken back when another thread overtakes one
    Move result = first;
    if (main) set_single_move(completed_line, first);
    PvLine line;  // the best line of the iteration being searched
    HelperResult own;  // a helper's: the line below its best move of the iteration
    finished = 0;
    for (int completed = 0;;) {
        // a helper already finished a deeper iteration: take it over and go on beyond it
        if (main && has_helpers) {
            if (const HelperResult h = deepest_helper_result(); h.iteration > finished) {
                completed = finished = h.iteration;
                score = last_score = h.score;
                result = first = h.move;
                take_over(h, side, last_move);
            }
        }
        const int i = main ? completed + 1 : helper_next_iteration(completed, depth_limit);
        if (i > depth_limit) break;
        if (main && !may_start_iteration()) break;
        CURRENT_ITERATION = i;
        // the helpers choose their iterations by where the threads are
        struct Searching {
            int iteration;
            bool marked;
            ~Searching() {
                if (marked) leave_iteration(iteration);
            }
        } searching{i, has_helpers};
        if (has_helpers) enter_iteration(i);

        if (main) start_root_move(i, 1, 1, first);
        domove(BOARD, BINDEX, first, side, 1, last_move);
        const int v = alphabeta(1 - side, i - 1, PLY + 1, first, -INF, INF, 1, 1);
        undomove(BOARD, BINDEX, first, side, 1, k);
        score = std::max(-v, -INF);
        if (TIMEOUT && OVERTAKEN) {  // another thread finished this iteration: on beyond it
            TIMEOUT = 0, OVERTAKEN = false;
            score = last_score;
            continue;
        }
        if (TIMEOUT) break;
        if (main) set_checked_line(line, first, PV_TABLE[1], PV_LENGTH[1], side, last_move, i);
        else keep_below(own.below);

        Move newbest = first;
        bool finished_now = true;
        // a helper starts the other moves at a different one, to fill the table where the main
        // thread will look later
        const int offset = main ? 0 : helper % n;
        int started = 1;  // root moves whose search has started in this iteration
        for (int jj = 0; jj < n; jj++) {
            const int j = (jj + offset) % n;
            const Move m = list[j] & MOVE_PROPER_MASK;
            if (move_id(m) == move_id(first)) {
                list[j] = with_score(m, -v);
                continue;
            }
            if (main) start_root_move(i, j + 1, ++started, m);
            domove(BOARD, BINDEX, m, side, 1, last_move);
            int s = -alphabeta(1 - side, i - 1, PLY + 1, m, int16_t(-score - 1), int16_t(-score), 1, 1);
            if (s > score) {
                if (main && !TIMEOUT && !running_limits.analysis_lines) {
                    update_elapsed();
                    PvLine just_m;
                    set_single_move(just_m, m);
                    report_line(i, score, just_m, ScoreBound::Lower, s);
                }
                s = -alphabeta(1 - side, i - 1, PLY + 1, m, -INF, int16_t(-score), 1, 1);
            }
            undomove(BOARD, BINDEX, m, side, 1, k);
            if (TIMEOUT) {
                finished_now = false;
                break;
            }
            if (s > score) {
                list[j] = with_score(m, s);
                newbest = m;
                score = s;
                if (main) set_checked_line(line, m, PV_TABLE[1], PV_LENGTH[1], side, last_move, i);
                else keep_below(own.below);
                if (main && running_limits.analysis_lines) {
                    update_elapsed();
                    report_line(i, score, line);
                }
            } else {
                list[j] = with_score(m, s - j);
            }
        }
        if (TIMEOUT && OVERTAKEN) {
            TIMEOUT = 0, OVERTAKEN = false;
            score = last_score;
            continue;
        }
        sort_moves(list, n);
        if (main) update_elapsed();
        if (finished_now) {
            result = newbest;
            if (main) {
                completed_line = line;
                completed_depth = i;
                completed_score = score;
            }
        }
        if (main && !TIMEOUT) report_line(i, score, completed_line);
        if (!main && !TIMEOUT) {
            own.iteration = i, own.score = score, own.move = result;
            publish_helper_iteration(own, depth_limit);
        }
        completed = i;
        last_score = score;
        if (finished_now && !TIMEOUT) {
            finished = i;
            if (main) time_iteration_done(result, score);
        }
        first = newbest;
        if (finished_now && mate_within(score, PLY, running_limits.mate_moves)) break;
    }
    return result;
}

void helper_rootsearch(int side, int depth_limit, Move last_move, int helper) {
    search_visits = 0;
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    if (n == 0) return;
    int score, finished;
    deepen(side, last_move, list, n, first, depth_limit, helper, score, finished);
}
