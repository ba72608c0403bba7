// SPDX-License-Identifier: GPL-3.0-or-later
// Root search: book first, then iterative deepening with null-window tests of the root moves.
#include "search/root.h"

#include <algorithm>

#include "board/castling.h"
#include "book/book.h"
#include "search/progress.h"
#include "search/root_parts.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/tt.h"

int best_score = 0;
uint64_t search_node_limit = UINT64_MAX;

namespace {

// Below this budget (seconds) the helpers stay asleep: waking them costs more than they bring,
// and with more threads than cores their wake-up would delay the answer.
constexpr double HELPERS_MIN_BUDGET = 0.025;

// The search proper, once the limits are installed: the move, and in score the root score.
// wake_helpers: the helpers search too.
Move choose_move(int side, Move last_move, int depth_limit, bool wake_helpers, int& score, bool& book) {
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    ROOT_PROGRESS.move_count.store(n, std::memory_order_relaxed);
    if (n == 0) return 0;

    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    // a Chess960 game never asks: the book's keys know no inner castling rooks, and a standard
    // book holds no Chess960 position past the standard start
    if (running_limits.own_book && PLY <= BOOK_PLY_LIMIT && !CASTLING.chess960) {
        const Move answer = book_move(BOARD, BINDEX, side, last_move);
        if (find_move(list, n, answer) >= 0) {
            book = true;
            set_single_move(completed_line, move_id(answer) | rights);
            return move_id(answer) | rights;
        }
    }

    report({.kind = SearchReport::Kind::Start});
    // a level below full strength takes a share of the clock (time_start had it); weakened_search
    // chooses its move
    if (strength_weakened(running_limits.strength_elo) && !running_limits.analysis_lines)
        return weakened_search(side, depth_limit, last_move, list, n, first, strength_params(running_limits.strength_elo),
                               strength_rng(), score);
    if (const int lines = std::min(running_limits.multipv, n); lines > 1) {
        // MultiPV searches on this thread alone: no helper may end or overtake its iterations
        LAST_ITERATION_FINISHED.store(false);
        DEEPEST_FINISHED.store(0);
        set_single_move(completed_line, first);
        return search_lines(side, depth_limit, last_move, list, n, first, lines, score);
    }
    return deepen(side, last_move, list, n, first, depth_limit, wake_helpers, score);
}

}  // namespace

SearchResult search_root(int side, Move last_move, const SearchLimits& limits) {
    // the last search's helpers read the limits and the table until they are idle
    join_helpers();
    running_limits = limits;
    const int depth_limit = std::min(limits.depth, search_depth_cap);
    // the node limit holds for this search only; alphabeta called on its own has none
    search_node_limit = limits.nodes;
    NODECOUNT = 0;
    // a level below full strength takes a share of the clock
    const bool weakened = strength_weakened(limits.strength_elo) && !limits.analysis_lines;
    const double share = weakened ? strength_move_share(strength_params(limits.strength_elo), strength_rng()) : 1.0;
    // a ponder search has no budget until its hit brings one
    const double budget = limits.ponder ? UNLIMITED_BUDGET : limits.budget;
    time_start(budget, limits.ponder ? 0 : limits.optimum, share, style_optimum_scale(limits.style),
               style_time_policy(limits.style));
    TIMEOUT = 0;
    search_visits = 0;
    SELDEPTH = 0;
    tt_new_search();
    Hash_Stack[PLY] = BOARD[KEY_WORD];
    ROOT_PROGRESS.start_ticks.store(start.time_since_epoch().count(), std::memory_order_relaxed);
    publish_root_move(0, 0, 0);
    completed_line.length = 0;
    completed_depth = completed_score = 0;

    SearchResult r;
    r.score = -INF;
    r.best = choose_move(side, last_move, depth_limit, budget * share >= HELPERS_MIN_BUDGET, r.score, r.from_book);
    search_node_limit = UINT64_MAX;
    if (r.best && !r.from_book) update_elapsed();
    r.depth = completed_depth;
    r.line_score = completed_score;
    r.line = completed_line;
    if (r.line.length >= 2 && move_id(r.line.moves[0]) == move_id(r.best)) r.ponder = r.line.moves[1];
    r.stopped = TIMEOUT != 0;
    r.seldepth = SELDEPTH;
    r.time = elapsed;
    r.nodes = search_node_count();
    return r;
}

SearchResult rootsearch(int side, Move last_move, const SearchLimits& limits) {
    SearchResult r = search_root(side, last_move, limits);
    if (r.best && !r.from_book) best_score = r.score;
    else r.score = best_score;
    return r;
}
