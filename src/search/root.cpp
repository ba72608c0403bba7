// Root search: book first, then iterative deepening with null-window tests of the root moves.
#include "search/root.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/notation.h"
#include "frontend/settings.h"
#include "search/alphabeta.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

void (*search_info_printer)(int iteration, int score, Move move) = nullptr;

namespace {

void print_info(int iteration, int score, Move move) {
    if (search_info_printer) return search_info_printer(iteration, score, move);
    std::printf("%i %i %i %" PRIu64 " ", iteration, score, int(elapsed * 100), search_node_count());
    print_debug_movealg(move);
}

int find_move(const Move* list, int n, Move id) {
    for (int i = 0; i < n; i++)
        if (id && move_id(list[i]) == move_id(id)) return i;
    return -1;
}

// The root list and the move to search first: the table's move of this position if it is
// legal here, else the generator's first. Returns the number of legal moves.
int root_moves(int side, Move last_move, Move* list, Move& first) {
    const int n = genmoves_general(BOARD, BINDEX, list, side, last_move);
    if (n == 0) return 0;
    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    first = list[0] & MOVE_PROPER_MASK;
    if (const TTEntry* e = load_from_tt(BOARD[KEY_WORD]); e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) {
        int i = find_move(list, n, e->bestmove);
        if (i >= 0) first = move_id(list[i]) | rights;
    }
    return n;
}

// Iterative deepening from depth first_depth over the root list. The main thread watches the
// budget and prints; a helper goes on until its depth limit or until it is stopped.
// helper is 0 for the main thread, else the helper's number. completed receives the last
// iteration finished.
Move deepen(int side, Move last_move, Move* list, int n, Move first, int depth_limit, int helper, int& score,
            int& completed) {
    const bool main = helper == 0;
    const bool has_helpers = search_threads() > 1;
    const uint64_t k = BOARD[KEY_WORD];
    score = -INF;
    Move result = first;
    for (completed = 0;;) {
        // a helper already finished a deeper iteration: take it over and go on beyond it
        if (main && has_helpers) {
            if (const HelperResult h = deepest_helper_result(); h.iteration > completed) {
                completed = h.iteration;
                score = h.score;
                result = first = h.move;
                update_elapsed();
                print_info(h.iteration, score, result);
            }
        }
        const int i = main ? completed + 1 : helper_next_iteration(completed, helper);
        if (i > depth_limit || (main && !(max_time_per_move > 2 * elapsed))) break;
        if (main) announce_main_iteration(i);

        domove(BOARD, BINDEX, first, side, 1, last_move);
        const int v = alphabeta(1 - side, i - 1, PLY + 1, first, -INF, INF, 1, 1);
        undomove(BOARD, BINDEX, first, side, 1, k);
        score = std::max(-v, -INF);
        if (TIMEOUT) break;

        Move newbest = first;
        bool finished = true;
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
            domove(BOARD, BINDEX, m, side, 1, last_move);
            int s = -alphabeta(1 - side, i - 1, PLY + 1, m, int16_t(-score - 1), int16_t(-score), 1, 1);
            if (s > score) {
                if (main && !TIMEOUT) {
                    update_elapsed();
                    print_info(i, score, m);
                }
                s = -alphabeta(1 - side, i - 1, PLY + 1, m, -INF, int16_t(-score), 1, 1);
            }
            undomove(BOARD, BINDEX, m, side, 1, k);
            if (TIMEOUT) {
                finished = false;
                break;
            }
            if (s > score) {
                list[j] = with_score(m, s);
                newbest = m;
                score = s;
            } else {
                list[j] = with_score(m, s - j);
            }
        }
        sort_moves(list, n);
        if (main) update_elapsed();
        if (finished) result = newbest;
        if (main && !TIMEOUT) print_info(i, score, result);
        if (!main && !TIMEOUT) publish_helper_iteration(i, score, result, depth_limit);
        completed = i;
        first = newbest;
    }
    return result;
}

}  // namespace

Move rootsearch(int side, int depth_limit, Move last_move) {
    depth_limit = std::min(depth_limit, search_depth_cap);
    max_time_per_move = std::min(max_time_per_move, search_time_cap);
    const uint64_t k = BOARD[KEY_WORD];
    NODECOUNT = 0;
    start = SearchClock::now();
    elapsed = 0;
    TIMEOUT = 0;
    Hash_Stack[PLY] = k;

    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    if (n == 0) return 0;

    if (own_book && PLY <= BOOK_PLY_LIMIT) {
        const Move book = book_move(BOARD, BINDEX, side, last_move);
        const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
        if (find_move(list, n, book) >= 0) return move_id(book) | rights;
    }

    if (!search_info_printer) std::printf("depth score time nodes move\n");
    start_helpers(side, depth_limit, last_move);
    int score, completed;
    Move result = deepen(side, last_move, list, n, first, depth_limit, 0, score, completed);
    stop_helpers();
    // a helper that finished a deeper iteration has the better move
    if (const HelperResult h = deepest_helper_result(); h.iteration > completed) {
        result = h.move;
        score = h.score;
        update_elapsed();
        print_info(h.iteration, score, result);
    }

    update_elapsed();
    std::fflush(stdout);
    best_score = score;
    return result;
}

void helper_rootsearch(int side, int depth_limit, Move last_move, int helper) {
    Move list[MAX_MOVES];
    Move first = 0;
    const int n = root_moves(side, last_move, list, first);
    if (n == 0) return;
    int score, completed;
    deepen(side, last_move, list, n, first, depth_limit, helper, score, completed);
}
