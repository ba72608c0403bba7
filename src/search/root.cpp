// Root search: book first, then iterative deepening with null-window tests of the root moves.
#include "search/root.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/notation.h"
#include "frontend/settings.h"
#include "search/alphabeta.h"
#include "search/progress.h"
#include "search/pv.h"
#include "search/root_limits.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/tt.h"

void (*search_info_printer)(int iteration, int score, Move move) = nullptr;
bool analysis_lines = false;
bool from_book = false;

namespace {

PvLine completed_line;  // the last completed iteration's
PvLine reported_line;   // the one the information line being printed shows
InfoDetail reported_detail;
int completed_depth = 0, completed_score = 0;

int find_move(const Move* list, int n, Move id);

void set_single_move(PvLine& line, Move move) {
    line.moves[0] = move & MOVE_PROPER_MASK;
    line.length = 1;
}

// The root move first, then the line the search left below it and, where a table cut-off
// ended that line early, the table's moves (as the search takes them: exact or lower-bound
// entries; a mate found under the mate-distance bound is such a cut-off), up to depth moves in
// all. Every move is checked to be legal in turn (a table move of another position can reach
// the line through a key collision); the line ends at the first that is not, or at a position
// of the line or of the game before it, which the search scores as a draw: what the table
// holds beyond it is no part of this line, and a match manager counts such a line on to a
// threefold repetition.
void set_checked_line(PvLine& line, Move first, int side, Move last_move, int depth) {
    uint64_t keys[PV_MAX];
    const int cap = std::clamp(depth, 1, PV_MAX);
    line.moves[0] = first & MOVE_PROPER_MASK;
    line.length = 1;
    keys[0] = BOARD[KEY_WORD];
    domove(BOARD, BINDEX, line.moves[0], side, 1, last_move);
    const int searched = std::min(PV_LENGTH[1], PV_MAX - 1);
    while (line.length < PV_MAX) {
        Move next = 0;
        if (line.length - 1 < searched) {
            next = PV_TABLE[1][line.length - 1];
        } else if (line.length < cap) {
            const TTEntry* e = load_from_tt(BOARD[KEY_WORD]);
            if (e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) next = e->bestmove;
        }
        if (!move_id(next)) break;
        bool repeated = false;
        for (int i = 0; i < line.length; i++) repeated |= keys[i] == BOARD[KEY_WORD];
        for (int i = 0; i < PLY; i++) repeated |= Hash_Stack[i] == BOARD[KEY_WORD];
        if (repeated) break;
        Move list[MAX_MOVES];
        const int mover = (side + line.length) & 1;
        const int count = genmoves_general(BOARD, BINDEX, list, mover, line.moves[line.length - 1]);
        const int j = find_move(list, count, next);
        if (j < 0) break;
        keys[line.length] = BOARD[KEY_WORD];
        line.moves[line.length] = list[j] & MOVE_PROPER_MASK;
        domove(BOARD, BINDEX, line.moves[line.length], mover, 1, line.moves[line.length - 1]);
        line.length++;
    }
    for (int i = line.length - 1; i >= 0; i--)
        undomove(BOARD, BINDEX, line.moves[i], (side + i) & 1, 1, keys[i]);
}

// "ITERATION SCORE CENTISECONDS NODES" and then the line's moves, one write per line.
// bound and bound_score say what the score of another protocol's line is (the xboard line of a
// move that beat the best shows the score it beat); multipv numbers the line (0: single line).
void print_info(int iteration, int score, const PvLine& line, ScoreBound bound = ScoreBound::Exact,
                int bound_score = 0, int multipv = 0) {
    reported_line = line;
    reported_detail = {bound, bound == ScoreBound::Exact ? score : bound_score, multipv};
    if (search_info_printer) return search_info_printer(iteration, score, line.moves[0]);
    char text[64 + PV_MAX * MOVE_TEXT_SIZE];
    int used = std::snprintf(text, sizeof text, "%i %i %i %" PRIu64, iteration, score, int(elapsed * 100), NODECOUNT);
    for (int i = 0; i < line.length; i++) {
        char move[MOVE_TEXT_SIZE];
        move2alg(line.moves[i], move);
        if (move[4] == ' ') move[4] = 0;
        used += std::snprintf(text + used, sizeof text - size_t(used), " %s", move);
    }
    std::fputs(text, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

int find_move(const Move* list, int n, Move id) {
    for (int i = 0; i < n; i++)
        if (id && move_id(list[i]) == move_id(id)) return i;
    return -1;
}

// A new iteration starts only while more than half the budget is left, counted from where the
// budget starts (the search's start, or a ponder hit).
bool time_for_iteration() {
    return max_time_per_move - budget_origin > 2 * (elapsed - budget_origin) &&
           !STOP_AFTER_ITERATION.load(std::memory_order_relaxed);
}

// Keeps the moves of the list that SEARCH_MOVES names, in order; all of them when it names none
// of them. Returns the count kept.
int restrict_root(Move* list, int n) {
    if (search_moves_count <= 0) return n;
    int kept = 0;
    for (int i = 0; i < n; i++)
        if (find_move(SEARCH_MOVES, search_moves_count, list[i]) >= 0) list[kept++] = list[i];
    return kept ? kept : n;
}

// One root move under MultiPV: its score and line of the last completed iteration, and those
// of the iteration being searched. exact is false when a null-window test only bounded it.
struct RootLine {
    Move move;
    int score;
    bool exact;
    PvLine line;
};
RootLine root_lines[MAX_MOVES], trial_lines[MAX_MOVES];

// The best lines of each completed iteration of a weakened search (row i: iteration i), for a
// choice that may look shallower than the search went; off: nothing is kept.
bool keep_iterations = false;
StrengthLine kept_lines[PV_MAX + 1][STRENGTH_MAX_LINES];
int kept_count[PV_MAX + 1];
int kept_deepest = 0;
constexpr int TRIVIAL_MIN_DEPTH = 4;  // a weakened search sees this deep before it calls a move obvious
constexpr int TRIVIAL_GAP = 300;      // centipawns by which the best line leads the next in an obvious move
constexpr double WEAK_TIME_LOW = 0.6;   // a weakened move takes this much of its level's share of the budget
constexpr double WEAK_TIME_SPAN = 0.8;  // and up to this much more, at random

void keep_iteration(int i, int lines) {
    if (i > PV_MAX) return;
    kept_count[i] = std::min(lines, STRENGTH_MAX_LINES);
    for (int l = 0; l < kept_count[i]; l++) kept_lines[i][l] = {root_lines[l].move, root_lines[l].score, root_lines[l].exact};
    kept_deepest = i;
}

// A weakened search ends early on a move any player sees at once: one far ahead of the rest.
bool obvious_move(int i, int lines) {
    return keep_iterations && i >= TRIVIAL_MIN_DEPTH && lines >= 2 && root_lines[1].exact &&
           root_lines[0].score - root_lines[1].score >= TRIVIAL_GAP;
}

// The K-th best of the scores searched so far in this iteration.
int kth_best(int searched, int lines) {
    int scores[MAX_MOVES];
    for (int i = 0; i < searched; i++) scores[i] = trial_lines[i].score;
    std::nth_element(scores, scores + lines - 1, scores + searched, std::greater<int>());
    return scores[lines - 1];
}

// Iterative deepening that keeps the best `lines` root moves with exact scores: the first
// `lines` moves of an iteration get the full window; each later move a null-window test at the
// worst score among the best so far and, when it beats it, a re-search above it. At the end of
// each completed iteration the best lines are printed, numbered from 1. Returns the best move
// of the last completed iteration (first when none completed) and leaves its score in score.
Move search_lines(int side, int depth_limit, Move last_move, const Move* list, int n, Move first, int lines,
                  int& score) {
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
        if (i > depth_limit || !time_for_iteration()) break;
        CURRENT_ITERATION = i;
        int searched = 0;
        for (; searched < n; searched++) {
            const Move m = root_lines[searched].move;
            publish_root_move(i, searched + 1, m);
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
            if (t.exact) set_checked_line(t.line, m, side, last_move, i);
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
            print_info(i, r.score, r.line, r.exact ? ScoreBound::Exact : ScoreBound::Upper, r.score, l + 1);
        }
        result = root_lines[0].move;
        score = root_lines[0].score;
        completed_line = root_lines[0].line;
        completed_depth = i;
        completed_score = score;
        completed = i;
        if (keep_iterations) keep_iteration(i, lines);
        if (mate_within(score, PLY, search_mate_moves) || obvious_move(i, lines)) break;
    }
    return result;
}

// The root list and the move to search first: the table's move of this position if it is
// legal here, else the generator's first. Returns the number of legal moves.
int root_moves(int side, Move last_move, Move* list, Move& first) {
    const int n = restrict_root(list, genmoves_general(BOARD, BINDEX, list, side, last_move));
    if (n == 0) return 0;
    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    first = list[0] & MOVE_PROPER_MASK;
    if (const TTEntry* e = load_from_tt(BOARD[KEY_WORD]); e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) {
        int i = find_move(list, n, e->bestmove);
        if (i >= 0) first = move_id(list[i]) | rights;
    }
    return n;
}

// A helper's finished iteration taken over by the main thread: its move, then the table's line.
void take_over(const HelperResult& h, int side, Move last_move) {
    PV_LENGTH[1] = 0;  // the main thread's own line below the root is not this move's
    set_checked_line(completed_line, h.move, side, last_move, h.iteration);
    completed_depth = h.iteration;
    completed_score = h.score;
    update_elapsed();
    print_info(h.iteration, h.score, completed_line);
}

// Iterative deepening over the root list. helper is 0 for the main thread, which watches the
// budget, prints and keeps the line; a helper (1 and up) searches silently the iterations
// helper_next_iteration gives it until its depth limit or until it is stopped. finished
// receives the last iteration finished (or taken over); an iteration cut short by the clock
// does not count.
Move deepen(int side, Move last_move, Move* list, int n, Move first, int depth_limit, int helper, int& score,
            int& finished) {
    const bool main = helper == 0;
    const bool has_helpers = search_threads() > 1;
    const uint64_t k = BOARD[KEY_WORD];
    score = -INF;
    int completed_score = -INF;
    Move result = first;
    if (main) set_single_move(completed_line, first);
    PvLine line;  // the best line of the iteration being searched
    finished = 0;
    for (int completed = 0;;) {
        // a helper already finished a deeper iteration: take it over and go on beyond it
        if (main && has_helpers) {
            if (const HelperResult h = deepest_helper_result(); h.iteration > finished) {
                completed = finished = h.iteration;
                score = completed_score = h.score;
                result = first = h.move;
                take_over(h, side, last_move);
            }
        }
        const int i = main ? completed + 1 : helper_next_iteration(completed, depth_limit);
        if (i > depth_limit) break;
        if (main && !time_for_iteration()) break;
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

        if (main) publish_root_move(i, 1, first);
        domove(BOARD, BINDEX, first, side, 1, last_move);
        const int v = alphabeta(1 - side, i - 1, PLY + 1, first, -INF, INF, 1, 1);
        undomove(BOARD, BINDEX, first, side, 1, k);
        score = std::max(-v, -INF);
        if (TIMEOUT && OVERTAKEN) {  // another thread finished this iteration: on beyond it
            TIMEOUT = 0, OVERTAKEN = false;
            score = completed_score;
            continue;
        }
        if (TIMEOUT) break;
        if (main) set_checked_line(line, first, side, last_move, i);

        Move newbest = first;
        bool finished_now = true;
        // a helper starts the other moves at a different one, to fill the table where the main
        // thread will look later
        const int offset = main ? 0 : helper % n;
        for (int jj = 0; jj < n; jj++) {
            const int j = (jj + offset) % n;
            const Move m = list[j] & MOVE_PROPER_MASK;
            if (move_id(m) == move_id(first)) {
                list[j] = with_score(m, -v);
                continue;
            }
            if (main) publish_root_move(i, j + 1, m);
            domove(BOARD, BINDEX, m, side, 1, last_move);
            int s = -alphabeta(1 - side, i - 1, PLY + 1, m, int16_t(-score - 1), int16_t(-score), 1, 1);
            if (s > score) {
                if (main && !TIMEOUT && !analysis_lines) {
                    update_elapsed();
                    PvLine just_m;
                    set_single_move(just_m, m);
                    print_info(i, score, just_m, ScoreBound::Lower, s);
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
                if (main) set_checked_line(line, m, side, last_move, i);
                if (main && analysis_lines) {
                    update_elapsed();
                    print_info(i, score, line);
                }
            } else {
                list[j] = with_score(m, s - j);
            }
        }
        if (TIMEOUT && OVERTAKEN) {
            TIMEOUT = 0, OVERTAKEN = false;
            score = completed_score;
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
        if (main && !TIMEOUT) print_info(i, score, completed_line);
        if (!main && !TIMEOUT) publish_helper_iteration(i, score, result, depth_limit);
        completed = i;
        completed_score = score;
        if (finished_now && !TIMEOUT) finished = i;
        first = newbest;
        if (finished_now && mate_within(score, PLY, search_mate_moves)) break;
    }
    return result;
}

// The root search of a weakened level: a few lines searched exactly in a share of the budget,
// then the move chosen among the lines of the iteration the level sees, never one that lets
// the opponent mate at once where the level forbids it.
Move weakened_search(int side, int depth_limit, Move last_move, Move* list, int n, Move first) {
    const StrengthParams p = strength_params(strength_elo);
    uint64_t& rng = strength_rng();
    const int lines = std::clamp(p.lines, 1, std::min(n, STRENGTH_MAX_LINES));
    const double budget = max_time_per_move;
    // a person's time varies from move to move around the level's share
    const double share = p.time_share * (WEAK_TIME_LOW + WEAK_TIME_SPAN * double(strength_random(rng) % 1024) / 1024);
    max_time_per_move = budget_origin + (budget - budget_origin) * share;
    if (n == 1) depth_limit = 1;  // the only move needs no thought

    HELPER_REACHED_LIMIT.store(false);
    DEEPEST_FINISHED.store(0);
    keep_iterations = true;
    kept_deepest = 0;
    int score = -INF;
    set_single_move(completed_line, first);
    Move result = search_lines(side, depth_limit, last_move, list, n, first, lines, score);
    keep_iterations = false;
    max_time_per_move = budget;
    update_elapsed();
    std::fflush(stdout);
    best_score = score;
    if (kept_deepest == 0) return result;

    // the iteration the level looks at, sometimes shallower: the deeper tactic missed
    const int horizon = p.horizon_tenths / 10 + (int(strength_random(rng) % 10) < p.horizon_tenths % 10);
    int seen = std::min(kept_deepest, horizon);
    if (int(strength_random(rng) % 100) < p.miss_percent) seen -= 1 + int(strength_random(rng) % 2);
    seen = std::max(seen, 1);
    StrengthLine* choices = kept_lines[seen];
    const int count = kept_count[seen];
    if (p.avoid_mate_in_one)
        for (int i = 0; i < count; i++) choices[i].safe = !allows_mate_in_one(choices[i].move, side, last_move);
    const int pick = choose_line(choices, count, p, rng);
    Move chosen = choices[pick].move;
    int chosen_score = choices[pick].score;
    if (!choices[pick].safe) {
        // none of the lines seen is safe: the first root move that is, in the search's last order
        for (int i = 0; i < n; i++)
            if (!allows_mate_in_one(root_lines[i].move, side, last_move)) {
                chosen = root_lines[i].move, chosen_score = root_lines[i].score;
                break;
            }
    }
    if (move_id(chosen) != move_id(result)) {
        const int at = int(std::find_if(root_lines, root_lines + n, [&](const RootLine& r) {
                               return move_id(r.move) == move_id(chosen);
                           }) - root_lines);
        if (at < n && root_lines[at].exact) completed_line = root_lines[at].line;
        else set_single_move(completed_line, chosen);
        completed_score = best_score = chosen_score;
    }
    return chosen;
}

}  // namespace

const PvLine& root_pv() { return completed_line; }
const PvLine& info_pv() { return reported_line; }
const InfoDetail& info_detail() { return reported_detail; }
int root_completed_depth() { return completed_depth; }
int root_completed_score() { return completed_score; }

void print_completed_line() {
    if (completed_depth > 0)
        print_info(completed_depth, completed_score, completed_line, ScoreBound::Exact, 0, search_multipv > 1 ? 1 : 0);
}

Move rootsearch(int side, int depth_limit, Move last_move) {
    depth_limit = std::min(depth_limit, search_depth_cap);
    max_time_per_move = std::min(max_time_per_move, search_time_cap);
    NODECOUNT = 0;
    start = SearchClock::now();
    elapsed = 0;
    TIMEOUT = 0;
    search_visits = 0;
    SELDEPTH = 0;
    tt_new_search();
    from_book = false;
    Hash_Stack[PLY] = BOARD[KEY_WORD];
    ROOT_PROGRESS.start_ticks.store(start.time_since_epoch().count(), std::memory_order_relaxed);
    publish_root_move(0, 0, 0);

    completed_line.length = 0;
    completed_depth = completed_score = 0;
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    ROOT_PROGRESS.move_count.store(n, std::memory_order_relaxed);
    if (n == 0) return 0;

    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    if (own_book && PLY <= BOOK_PLY_LIMIT) {
        const Move book = book_move(BOARD, BINDEX, side, last_move);
        if (find_move(list, n, book) >= 0) {
            from_book = true;
            set_single_move(completed_line, move_id(book) | rights);
            return move_id(book) | rights;
        }
    }

    if (!search_info_printer) std::printf("depth score time nodes move\n");
    if (strength_active() && !analysis_lines) return weakened_search(side, depth_limit, last_move, list, n, first);
    if (const int lines = std::min(search_multipv, n); lines > 1) {
        // MultiPV searches on this thread alone: no helper may end or overtake its iterations
        HELPER_REACHED_LIMIT.store(false);
        DEEPEST_FINISHED.store(0);
        int score = -INF;
        set_single_move(completed_line, first);
        const Move result = search_lines(side, depth_limit, last_move, list, n, first, lines, score);
        update_elapsed();
        std::fflush(stdout);
        best_score = score;
        return result;
    }
    start_helpers(side, depth_limit, last_move);
    int score, finished;
    Move result = deepen(side, last_move, list, n, first, depth_limit, 0, score, finished);
    stop_helpers();
    // a helper that finished a deeper iteration has the better move
    if (const HelperResult h = deepest_helper_result(); h.iteration > finished) {
        result = h.move;
        score = h.score;
        take_over(h, side, last_move);
    }

    update_elapsed();
    std::fflush(stdout);
    best_score = score;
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
