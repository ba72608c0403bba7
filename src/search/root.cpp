// Root search: book first, then iterative deepening with null-window tests of the root moves.
#include "search/root.h"

#include <algorithm>

#include "book/book.h"
#include "search/progress.h"
#include "search/root_parts.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/tt.h"

bool from_book = false;

Move rootsearch(int side, int depth_limit, Move last_move) {
    running_limits = search_limits();
    depth_limit = std::min(depth_limit, search_depth_cap);
    // the node limit holds for this search only; alphabeta called on its own has none
    struct NodeLimit {
        NodeLimit(uint64_t nodes) { search_node_limit = nodes; }
        ~NodeLimit() { search_node_limit = UINT64_MAX; }
    } node_limit{running_limits.nodes};
    NODECOUNT = 0;
    // a level below full strength takes a share of the clock; weakened_search chooses its move
    const bool weakened = strength_weakened(running_limits.strength_elo) && !running_limits.analysis_lines;
    const StrengthParams level = strength_params(running_limits.strength_elo);
    const double share = weakened ? strength_move_share(level, strength_rng()) : 1.0;
    time_start(running_limits.budget, running_limits.optimum, share);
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
    forget_completed_lines();
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    ROOT_PROGRESS.move_count.store(n, std::memory_order_relaxed);
    if (n == 0) return 0;

    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    if (running_limits.own_book && PLY <= BOOK_PLY_LIMIT) {
        const Move book = book_move(BOARD, BINDEX, side, last_move);
        if (find_move(list, n, book) >= 0) {
            from_book = true;
            set_single_move(completed_line, move_id(book) | rights);
            return move_id(book) | rights;
        }
    }

    report({.kind = SearchReport::Kind::Start});
    if (weakened) return weakened_search(side, depth_limit, last_move, list, n, first, level, strength_rng());
    if (const int lines = std::min(running_limits.multipv, n); lines > 1) {
        // MultiPV searches on this thread alone: no helper may end or overtake its iterations
        LAST_ITERATION_FINISHED.store(false);
        DEEPEST_FINISHED.store(0);
        int score = -INF;
        set_single_move(completed_line, first);
        const Move result = search_lines(side, depth_limit, last_move, list, n, first, lines, score);
        update_elapsed();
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
    best_score = score;
    return result;
}

