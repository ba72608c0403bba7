// Alpha-beta: clock, repetition, extensions, clamp, razoring, table, verified null move,
// internal iterative deepening, hash move, captures, quiet moves with pruning and reductions,
// and with several threads the moves another thread is searching deferred to the end.
#include "search/alphabeta.h"

#include <algorithm>

#include "board/bitboard.h"
#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "book/polyglot_key.h"
#include "eval/eval.h"
#include "eval/tables.h"
#include "search/limits.h"
#include "search/killers.h"
#include "search/quiescence.h"
#include "search/make_legal.h"
#include "search/pv.h"
#include "search/search_state.h"
#include "search/searching.h"
#include "search/threads.h"
#include "search/tt.h"

int16_t static_score(int side, int in_check, int ply) {
    int16_t s = eval(BOARD, BINDEX, side, in_check, ply);
    return side == BLACK ? int16_t(-s) : s;
}

namespace {

inline void remember_refutation(Move last_move, Move m, int score, int ply) {
    CounterMoves[sq_from(last_move)][sq_to(last_move)] = move_id(m);
    save_killer(m, score, ply);
}

inline int child(int side, int depth, int ply, Move m, int alpha, int beta, int count_nodes, int null_ok) {
    return -alphabeta(1 - side, depth, ply + 1, m, int16_t(-beta), int16_t(-alpha), count_nodes, null_ok);
}

// At a PV node a null-window test first, and the full window only when it beats alpha.
inline int pv_child(bool pv, int side, int depth, int ply, Move m, int alpha, int beta, int count_nodes,
                    int null_ok) {
    if (!pv) return child(side, depth, ply, m, alpha, beta, count_nodes, null_ok);
    int s = child(side, depth, ply, m, alpha, alpha + 1, count_nodes, null_ok);
    if (s > alpha) s = child(side, depth, ply, m, alpha, beta, count_nodes, null_ok);
    return s;
}

}  // namespace

int16_t alphabeta(int side, int depth0, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                  int null_ok) {
    // this thread's position, its address taken once
    Bitboard* const board = BOARD;
    uint64_t* const bindex = BINDEX;
    const int dist = ply - PLY;
    pv_clear(dist);
    note_depth(dist);
    // clock, stop request and node limit, read every CLOCK_CHECK_INTERVAL nodes
    if (search_interrupted()) return 0;
    if (ply >= SEARCH_PLY_LIMIT) return static_score(side, kingincheck(board, side), ply);

    // repetition: one earlier occurrence with the same side to move is a draw
    const uint64_t k = board[KEY_WORD];
    Hash_Stack[ply] = k;
    for (int i = ply, seen = 0; i >= 0; i -= 2)
        if (Hash_Stack[i] == k && ++seen >= 2) return 0;

    // check and queen-promotion extension
    const bool in_check = kingincheck(board, side) != 0;
    const int d = depth0 + ((in_check || is_queen_promotion(last_move)) ? 1 : 0);
    const bool extended = d != depth0;
    const bool quiet_ok = !in_check && !extended;

    if (d < 1) return alphabeta_qs(side, ply, last_move, alpha, beta, count_nodes);
    if (count_nodes) NODECOUNT++;

    // mate-distance clamp
    const bool pv = beta - alpha > 1;
    int b = std::min<int>(beta, INF - 1 - ply);
    int a = std::max<int>(alpha, ply - INF);
    if (a >= b) return int16_t(a);

    // razoring
    if (d <= RAZOR_DEPTH && quiet_ok && !pv) {
        int st = static_score(side, 0, ply);
        if (st + EvalPieceValues[QUEEN] <= a) {
            int v = alphabeta_qs(side, ply, last_move, int16_t(a), int16_t(b), count_nodes);
            if (v <= a) return int16_t(v);
        }
    }

    // transposition table
    Move hash_move = 0;
    if (const TTEntry* e = load_from_tt(k)) {
        const bool lower = e->flag == FLAG_EXACT || e->flag == FLAG_LOWER;
        const bool upper = e->flag == FLAG_EXACT || e->flag == FLAG_UPPER;
        if (e->depth >= d) {
            if (lower && e->score > a) a = e->score;
            if (upper && e->score < b) b = e->score;
            if (a >= b) return int16_t(a);
        }
        if (lower && move_id(e->bestmove)) hash_move = move_id(e->bestmove);
    }

    // null move, verified
    if (last_move && null_ok && !pv && d >= NULL_MIN_DEPTH && !in_check && b <= NO_MATE_BOUND && a <= NO_MATE_BOUND) {
        uint64_t null_key = k ^ Random64[RANDOM_TURN];
        if (en_passant_keyed(board, side, last_move)) null_key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(last_move))];
        board[KEY_WORD] = null_key;
        const int nd = std::max(d - 5 + (d < 7 ? 1 : 0), 1);
        int s = child(side, nd, ply, 0, a, b, count_nodes, 1);
        board[KEY_WORD] = k;
        if (s >= b && s < MATESCORE) {
            s = alphabeta(side, d > 7 ? d - 6 : 1, ply, last_move, int16_t(a), int16_t(b), count_nodes, 0);
            if (s >= b && s <= NO_MATE_BOUND) {
                save_to_tt(k, 0, s, FLAG_LOWER, d);
                return int16_t(s);
            }
            pv_clear(dist);  // the verification search ran at this distance
        }
    }

    // internal iterative deepening
    if (!hash_move && d >= IID_MIN_DEPTH) {
        Move list[MAX_MOVES];
        const int n = genmoves_general(board, bindex, list, side, last_move);
        if (n >= 2) {
            int best_s = -INF;
            for (int i = 0; i < n; i++) {
                domove(board, bindex, list[i], side, 1, last_move);
                int s = child(side, d / 5 - 1, ply, list[i], best_s, INF, 0, 1);
                undomove(board, bindex, list[i], side, 1, k);
                if (s >= INF) {
                    hash_move = list[i];
                    break;
                }
                if (s > best_s) {
                    hash_move = list[i];
                    best_s = s;
                }
            }
        }
    }

    // hash move
    int searched = 0;
    Move best = 0;
    int flag = FLAG_UPPER;
    if (hash_move) {
        const Move hm = with_rights(move_id(hash_move), int(board[CASTLE_WORD]));
        if (make_if_legal(hm, side, last_move, k)) {  // an illegal hash move counts as none
            int s = child(side, d - 1, ply, hm, a, b, count_nodes, null_ok);
            undomove(board, bindex, hm, side, 1, k);
            if (s >= b) {
                if (piece_captured(hm) == EMPTY) remember_refutation(last_move, hm, s, ply);
                save_to_tt(k, hm, s, FLAG_LOWER, d);
                return int16_t(s);
            }
            searched = 1;
            if (s > a) {
                a = s;
                best = hm;
                flag = FLAG_EXACT;
                pv_update(dist, hm);
            }
        }
    }
    const Move hash_id = move_id(hash_move);

    // With several threads, a move another thread is searching right now waits until this
    // node's other moves are done (the first move is always searched at once): the threads
    // then spread over the node's moves instead of all searching the same subtree. A thread
    // marks the moves it searches here for the others to see.
    const bool defer_ok = d >= DEFER_MIN_DEPTH && search_threads() > 1;
    Move deferred[DEFER_ROOM];  // captures first, as they were found; none beyond the room
    int n_deferred = 0;
    const auto defer = [&](Move m) {
        if (!defer_ok || !searched || n_deferred == DEFER_ROOM || !searched_elsewhere(searching_tag(k, m)))
            return false;
        deferred[n_deferred++] = m;
        return true;
    };

    // captures
    {
        Move list[MAX_MOVES];
        const int n = genmoves_attacks(list, side, last_move);
        for (int i = 0; i < n; i++) {
            if (TIMEOUT) return 0;
            const Move m = list[i];
            if (move_id(m) == hash_id || defer(m)) continue;
            if (!make_if_legal(m, side, last_move, k)) continue;
            searched++;
            if (d > 1) prefetch_tt(board[KEY_WORD]);
            if (defer_ok) mark_searching(searching_tag(k, m));
            const int s = pv_child(pv, side, d - 1, ply, m, a, b, count_nodes, null_ok);
            if (defer_ok) unmark_searching(searching_tag(k, m));
            undomove(board, bindex, m, side, 1, k);
            if (s >= b) {
                save_to_tt(k, m, s, FLAG_LOWER, d);
                return int16_t(s);
            }
            if (s > a) {
                a = s;
                best = m;
                flag = FLAG_EXACT;
                pv_update(dist, m);
            }
        }
    }
    const int deferred_captures = n_deferred;

    // quiet moves, then the deferred moves
    {
        Move list[MAX_MOVES];
        const int n = genmoves_quiet(board, bindex, list, side, last_move, ply);
        const int st = static_score(side, in_check, ply);
        const int d1 = std::max(d - 1, 1), d2 = std::max(d - 2, 1);
        for (int i = 0; i < n + n_deferred; i++) {
            if (TIMEOUT) return 0;
            const bool late = i >= n;
            const Move m = late ? deferred[i - n] : list[i];
            const bool capture = late && i - n < deferred_captures;  // searched as in its loop
            if (!late && (move_id(m) == hash_id || defer(m))) continue;
            if (!make_if_legal(m, side, last_move, k)) continue;
            searched++;

            // futility pruning at the frontier
            if (d == 1 && quiet_ok && !is_queen_promotion(m) && st + EvalPieceValues[QUEEN] < a) {
                undomove(board, bindex, m, side, 1, k);
                continue;
            }
            if (d > 1) prefetch_tt(board[KEY_WORD]);

            // late-move reductions
            int first_depth;
            bool research;
            const bool few_men = popcount(board[WHITE]) < 3 && popcount(board[BLACK]) < 3;
            if (capture) {
                first_depth = d - 1;
                research = false;
            } else if (!pv && d >= 2 && ply - PLY >= LMR_MIN_DISTANCE && a <= NO_MATE_BOUND && d <= LMR_MAX_DEPTH &&
                       quiet_ok && !few_men && !kingincheck(board, 1 - side)) {
                first_depth = d2 - 1;
                research = true;
            } else if (quiet_ok) {
                first_depth = d1 - 1;
                research = true;
            } else {
                first_depth = d - 1;
                research = false;
            }

            if (defer_ok) mark_searching(searching_tag(k, m));
            int s = pv_child(pv, side, first_depth, ply, m, a, b, count_nodes, null_ok);
            if (research && s > a) s = child(side, depth0 - 1, ply, m, a, b, count_nodes, null_ok);
            if (defer_ok) unmark_searching(searching_tag(k, m));
            undomove(board, bindex, m, side, 1, k);

            if (s >= b) {
                if (!capture) remember_refutation(last_move, m, s, ply);
                save_to_tt(k, m, s, FLAG_LOWER, d);
                return int16_t(s);
            }
            if (s > a) {
                a = s;
                best = m;
                flag = FLAG_EXACT;
                pv_update(dist, m);
            }
        }
    }

    // end of node
    if (!searched) return in_check ? int16_t(ply - INF) : int16_t(0);
    if (TIMEOUT) return int16_t(a);
    save_to_tt(k, best, a, flag, d);
    return int16_t(a);
}
