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
#include "search/tt.h"

void (*search_info_printer)(int iteration, int score, Move move) = nullptr;
bool from_book = false;

namespace {

void print_info(int iteration, int score, Move move) {
    if (search_info_printer) return search_info_printer(iteration, score, move);
    std::printf("%i %i %i %" PRIu64 " ", iteration, score, int(elapsed * 100), NODECOUNT);
    print_debug_movealg(move);
}

int find_move(const Move* list, int n, Move id) {
    for (int i = 0; i < n; i++)
        if (id && move_id(list[i]) == move_id(id)) return i;
    return -1;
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
    search_visits = 0;
    from_book = false;
    Hash_Stack[PLY] = k;

    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, side, last_move);
    if (n == 0) return 0;

    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    if (own_book && PLY <= BOOK_PLY_LIMIT) {
        const Move book = book_move(BOARD, BINDEX, side, last_move);
        if (find_move(list, n, book) >= 0) {
            from_book = true;
            return move_id(book) | rights;
        }
    }

    // the table's move of this position, if it is legal here, goes first
    Move first = list[0] & MOVE_PROPER_MASK;
    if (const TTEntry* e = load_from_tt(k); e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) {
        int i = find_move(list, n, e->bestmove);
        if (i >= 0) first = move_id(list[i]) | rights;
    }

    if (!search_info_printer) std::printf("depth score time nodes move\n");
    int score = -INF;
    Move result = first;
    for (int completed = 0;;) {
        const int i = completed + 1;
        if (i > depth_limit || !(max_time_per_move > 2 * elapsed)) break;

        domove(BOARD, BINDEX, first, side, 1, last_move);
        const int v = alphabeta(1 - side, i - 1, PLY + 1, first, -INF, INF, 1, 1);
        undomove(BOARD, BINDEX, first, side, 1, k);
        score = std::max(-v, -INF);
        if (TIMEOUT) break;

        Move newbest = first;
        bool finished = true;
        for (int j = 0; j < n; j++) {
            const Move m = list[j] & MOVE_PROPER_MASK;
            if (move_id(m) == move_id(first)) {
                list[j] = with_score(m, -v);
                continue;
            }
            domove(BOARD, BINDEX, m, side, 1, last_move);
            int s = -alphabeta(1 - side, i - 1, PLY + 1, m, int16_t(-score - 1), int16_t(-score), 1, 1);
            if (s > score) {
                if (!TIMEOUT) {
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
        update_elapsed();
        if (finished) result = newbest;
        if (!TIMEOUT) print_info(i, score, result);
        completed = i;
        first = newbest;
        if (finished && mate_within(score, PLY, search_mate_moves)) break;
    }

    update_elapsed();
    std::fflush(stdout);
    best_score = score;
    return result;
}
