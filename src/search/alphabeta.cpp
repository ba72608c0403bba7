// SPDX-License-Identifier: GPL-3.0-or-later
// Alpha-beta, in the order a node runs: clock, repetition, extensions, clamp, razoring, table,
// verified null move, internal iterative deepening, then the moves in the picker's order
// (search/movepick.h): hash move, captures, quiet moves with pruning and reductions, and with
// several threads the moves another thread is searching deferred to the end. Every move but
// the hash move goes through one body, search_move.
#include "search/alphabeta.h"

#include <algorithm>
#include <cstdint>

#include "board/bitboard.h"
#include "board/check.h"
#include "board/key.h"
#include "board/legality.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "eval/tables.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/make_legal.h"
#include "search/movepick.h"
#include "search/pv.h"
#include "search/quiescence.h"
#include "search/search_state.h"
#include "search/searching.h"
#include "search/threads.h"
#include "search/tt.h"

int16_t static_score(int side, int in_check, int ply) {
    int16_t s = eval(BOARD, BINDEX, side, in_check, ply);
    return side == BLACK ? int16_t(-s) : s;
}

namespace {

// The null move's search is NULL_REDUCTION plies shallower, one ply less so below
// NULL_FULL_REDUCTION_DEPTH, and never below depth 1.
constexpr int NULL_REDUCTION = 5;
constexpr int NULL_FULL_REDUCTION_DEPTH = 7;
// A null move that fails high is verified by a search of the node itself without a null move,
// VERIFY_REDUCTION plies shallower from VERIFY_MIN_DEPTH on, else at depth 1.
constexpr int VERIFY_REDUCTION = 6;
constexpr int VERIFY_MIN_DEPTH = 8;
// Internal iterative deepening looks IID_DIVISOR times less deep, less one ply.
constexpr int IID_DIVISOR = 5;

constexpr int null_move_depth(int depth) {
    return std::max(depth - NULL_REDUCTION + (depth < NULL_FULL_REDUCTION_DEPTH ? 1 : 0), 1);
}
constexpr int verification_depth(int depth) { return depth >= VERIFY_MIN_DEPTH ? depth - VERIFY_REDUCTION : 1; }
constexpr int iid_depth(int depth) { return depth / IID_DIVISOR - 1; }
// A quiet move is searched first one ply short of the full depth - 1 (never below 0), and with
// a late-move reduction two plies short; a score above alpha then takes the full depth.
constexpr int quiet_first_depth(int depth) { return std::max(depth - 1, 1) - 1; }
constexpr int reduced_depth(int depth) { return std::max(depth - 2, 1) - 1; }
static_assert(null_move_depth(3) == 1 && null_move_depth(6) == 2 && null_move_depth(7) == 2 && null_move_depth(9) == 4);
static_assert(verification_depth(7) == 1 && verification_depth(8) == 2 && iid_depth(6) == 0 && iid_depth(10) == 1);

// Razoring and futility pruning give up a node or move whose static score is a queen short.
inline int queen_margin() { return EvalPieceValues[QUEEN]; }
constexpr int NO_STATIC_EVAL = INT32_MIN;

// What a node knows while its moves are searched.
struct Node {
    int side, ply, distance;  // distance: plies from the root
    int asked_depth, depth;   // the depth asked for, and with the check or promotion extension
    Move last_move;
    uint64_t key;
    bool pv, in_check, quiet_ok;  // quiet_ok: neither in check nor extended
    int count_nodes, null_ok;
    int alpha, beta;  // the window, clamped to the mate distance and narrowed by the table
    Move best;
    int flag;
    int searched;  // legal moves searched so far
    KingGuard guard;
    // The line of a PV node. The table may narrow the window to the node's value; then the
    // move the value comes from only reaches a bound: a cut-off at beta, or a score at alpha.
    // So a PV node keeps the line of a cut-off, and of its best move while none raises alpha
    // (best_below its score), or its line would end here, however deep the search went.
    int best_below = -INF - 1;
    bool deferring = false;  // see defer()
    // the static score for frontier futility pruning, taken when the first quiet move asks
    int static_eval = NO_STATIC_EVAL;
};

inline void remember_refutation(Move last_move, Move m, int score, int ply) {
    CounterMoves[sq_from(last_move)][sq_to(last_move)] = move_id(m);
    save_killer(m, score, ply);
}

// In a build whose search yields to the browser (platform/line_feed.h) only the nodes of
// YIELD_MIN_DEPTH and more can: a yield unwinds every frame below it, and the machinery for that
// slows each function that can be on the stack then. The nodes near the leaves, where most of
// the time goes, are a second copy of the node without it (Yields false); a subtree below that
// depth takes a few milliseconds, so a "stop" waits no longer than that for its yield.
constexpr int YIELD_MIN_DEPTH = 3;

template <bool Yields>
int16_t search_node(int side, int asked_depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                    int null_ok);

// A search of depth below a node of the copy Yields.
template <bool Yields>
inline int16_t search_below(int side, int depth, int ply, Move last_move, int16_t alpha, int16_t beta,
                            int count_nodes, int null_ok) {
    if constexpr (Yields)
        if (depth >= YIELD_MIN_DEPTH)
            return search_node<true>(side, depth, ply, last_move, alpha, beta, count_nodes, null_ok);
    return search_node<false>(side, depth, ply, last_move, alpha, beta, count_nodes, null_ok);
}

template <bool Yields>
inline int child(const Node& node, int depth, Move m, int alpha, int beta, int null_ok) {
    return -search_below<Yields>(1 - node.side, depth, node.ply + 1, m, int16_t(-beta), int16_t(-alpha),
                                 node.count_nodes, null_ok);
}

// At a PV node a null-window test first, and the full window only when it beats alpha.
template <bool Yields>
inline int pv_child(const Node& node, int depth, Move m) {
    if (!node.pv) return child<Yields>(node, depth, m, node.alpha, node.beta, node.null_ok);
    int s = child<Yields>(node, depth, m, node.alpha, node.alpha + 1, node.null_ok);
    if (s > node.alpha) s = child<Yields>(node, depth, m, node.alpha, node.beta, node.null_ok);
    return s;
}

// The tail every searched move shares: true when score refutes the node (the table is told,
// and for a quiet move the killers and the counter move); otherwise a score above alpha
// raises it and makes m the best move so far. A PV node keeps the lines Node tells.
inline bool cuts_off(Node& node, Move m, int score, bool quiet) {
    if (score >= node.beta) {
        if (node.pv) pv_update(node.distance, m);
        if (quiet) remember_refutation(node.last_move, m, score, node.ply);
        save_to_tt(node.key, m, score, FLAG_LOWER, node.depth);
        return true;
    }
    if (score > node.alpha) {
        node.alpha = score;
        node.best = m;
        node.flag = FLAG_EXACT;
        pv_update(node.distance, m);
    } else if (node.pv && !node.best && score > node.best_below) {
        node.best_below = score;
        pv_update(node.distance, m);
    }
    return false;
}

// The null move, verified: true when it and the verification search both fail high (score
// then holds the bound, stored in the table). Out of line, as the node's rarer steps are: the
// rest of the node then fits the instruction cache better.
template <bool Yields>
[[gnu::noinline]] bool null_move_cuts_off(Node& node, int& score) {
    Bitboard* const board = BOARD;
    uint64_t null_key = node.key ^ Random64[RANDOM_TURN];
    if (en_passant_keyed(board, node.side, node.last_move))
        null_key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(node.last_move))];
    board[KEY_WORD] = null_key;
    int s = child<Yields>(node, null_move_depth(node.depth), 0, node.alpha, node.beta, 1);
    board[KEY_WORD] = node.key;
    if (s < node.beta || s >= MATESCORE) return false;
    s = search_below<Yields>(node.side, verification_depth(node.depth), node.ply, node.last_move,
                             int16_t(node.alpha), int16_t(node.beta), node.count_nodes, 0);
    if (s >= node.beta && s <= NO_MATE_BOUND) {
        save_to_tt(node.key, 0, s, FLAG_LOWER, node.depth);
        score = s;
        return true;
    }
    pv_clear(node.distance);  // the verification search ran at this distance
    return false;
}

// Internal iterative deepening: the move to search first when the table has none, the best
// of a shallow search of every legal move (the first to reach INF at once); none with fewer
// than two moves.
template <bool Yields>
[[gnu::noinline]] Move internal_deepening_move(const Node& node) {
    Bitboard* const board = BOARD;
    uint64_t* const bindex = BINDEX;
    Move list[MAX_MOVES];
    const int n = genmoves_general(board, bindex, list, node.side, node.last_move);
    if (n < 2) return 0;
    Move found = 0;
    int best_score = -INF;
    for (int i = 0; i < n; i++) {
        domove(board, bindex, list[i], node.side, 1, node.last_move);
        // its nodes are not counted: they only choose the first move
        const int s = -search_below<Yields>(1 - node.side, iid_depth(node.depth), node.ply + 1, list[i],
                                            int16_t(-INF), int16_t(-best_score), 0, 1);
        undomove(board, bindex, list[i], node.side, 1, node.key);
        if (s >= INF) return list[i];
        if (s > best_score) {
            found = list[i];
            best_score = s;
        }
    }
    return found;
}

// The table's move, tested by making it (it may not even be pseudo-legal here): true at a
// cut-off, the score in score.
template <bool Yields>
inline bool hash_move_cuts_off(Node& node, Move m, int& score) {
    if (!make_if_legal(m, node.side, node.last_move, node.key)) return false;  // an illegal one counts as none
    score = child<Yields>(node, node.depth - 1, m, node.alpha, node.beta, node.null_ok);
    undomove(BOARD, BINDEX, m, node.side, 1, node.key);
    if (cuts_off(node, m, score, piece_captured(m) == EMPTY)) return true;
    node.searched = 1;
    return false;
}

// With several threads, a move another thread is searching right now waits until this
// node's other moves are done (the first move is always searched at once): the threads then
// spread over the node's moves instead of all searching the same subtree. A thread marks the
// moves it searches here for the others to see (deferring: the node does both).
inline bool defer(MovePicker& pick, const Node& node, Move m) {
    return node.deferring && node.searched && pick.stage() != MovePicker::Stage::DEFERRED &&
           searched_elsewhere(searching_tag(node.key, m)) && pick.defer(m);
}

enum class Loop { CAPTURES, QUIETS };

// The body every move but the hash move goes through: m is made when legal, searched and
// taken back; true at a cut-off, the score in score. In the quiet loop, frontier moves a
// queen short of alpha are pruned, and quiet moves deep enough below the root are searched
// reduced first; a capture deferred to it is searched as in its own loop.
// One compiled body for both loops, out of line: two copies, each with a make and an unmake,
// did not fit the instruction cache beside the rest of the node.
template <bool Yields>
[[gnu::noinline]] bool search_move(Loop loop, Node& node, Move m, int& score) {
    Bitboard* const board = BOARD;
    const int side = node.side, depth = node.depth;
    const bool capture = piece_captured(m) != EMPTY;
    if (loop == Loop::QUIETS) {
        // futility pruning at the frontier: a pruned move still counts as searched when legal,
        // and is never made
        if (depth == 1 && node.quiet_ok && !is_queen_promotion(m)) {
            if (node.static_eval == NO_STATIC_EVAL) node.static_eval = static_score(side, 0, node.ply);
            if (node.static_eval + queen_margin() < node.alpha) {
                if (is_legal(m, side, node.last_move, node.key, node.guard)) node.searched++;
                return false;
            }
        }
    }
    if (!make_if_legal(m, side, node.last_move, node.key, node.guard)) return false;
    node.searched++;

    int first_depth = depth - 1;
    bool research = false;
    if (loop == Loop::QUIETS) {
        // late-move reductions (a deferred capture takes the full depth, as in its own loop)
        const bool few_men = popcount(board[WHITE]) < 3 && popcount(board[BLACK]) < 3;
        if (!capture && node.quiet_ok) {
            const bool reduce = !node.pv && depth >= 2 && node.distance >= LMR_MIN_DISTANCE &&
                                node.alpha <= NO_MATE_BOUND && depth <= LMR_MAX_DEPTH && !few_men &&
                                !kingincheck(board, 1 - side);
            first_depth = reduce ? reduced_depth(depth) : quiet_first_depth(depth);
            research = true;
        }
    }
    if (depth > 1) prefetch_tt(board[KEY_WORD]);

    if (node.deferring) mark_searching(searching_tag(node.key, m));
    score = pv_child<Yields>(node, first_depth, m);
    if (research && score > node.alpha)
        score = child<Yields>(node, node.asked_depth - 1, m, node.alpha, node.beta, node.null_ok);
    if (node.deferring) unmark_searching(searching_tag(node.key, m));
    undomove(board, BINDEX, m, side, 1, node.key);
    return cuts_off(node, m, score, !capture);
}

template <bool Yields>
int16_t search_node(int side, int asked_depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                    int null_ok) {
    Bitboard* const board = BOARD;  // this thread's position, its address taken once
    const int distance = ply - PLY;
    pv_clear(distance);
    note_depth(distance);
    // clock, stop request and node limit, read every CLOCK_CHECK_INTERVAL nodes
    if (search_interrupted<Yields>()) return 0;
    if (ply >= SEARCH_PLY_LIMIT) return static_score(side, kingincheck(board, side), ply);

    // repetition: one earlier occurrence with the same side to move is a draw (none can come
    // before a capture or a pawn move, so right after one nothing is scanned)
    const uint64_t key = board[KEY_WORD];
    Hash_Stack[ply] = key;
    if (!last_move || (piece_captured(last_move) == EMPTY && piece_from(last_move) != PAWN))
        for (int i = ply - 2; i >= 0; i -= 2)
            if (Hash_Stack[i] == key) return 0;

    // check and queen-promotion extension
    const bool in_check = kingincheck(board, side) != 0;
    const int depth = asked_depth + ((in_check || is_queen_promotion(last_move)) ? 1 : 0);
    // the clock was read and the depth noted above, for this same node
    if (depth < 1) return alphabeta_qs_after_checks(side, ply, last_move, alpha, beta, count_nodes, in_check);
    if (count_nodes) NODECOUNT++;

    Node node{side, ply, distance, asked_depth, depth, last_move, key, beta - alpha > 1, in_check,
              !in_check && depth == asked_depth, count_nodes, null_ok,
              // mate-distance clamp
              std::max<int>(alpha, ply - INF), std::min<int>(beta, INF - 1 - ply), 0, FLAG_UPPER, 0, KingGuard{}};
    if (node.alpha >= node.beta) return int16_t(node.alpha);

    // razoring
    if (depth <= RAZOR_DEPTH && node.quiet_ok && !node.pv) {
        if (static_score(side, 0, ply) + queen_margin() <= node.alpha) {
            const int s = alphabeta_qs(side, ply, last_move, int16_t(node.alpha), int16_t(node.beta), count_nodes, false);
            if (s <= node.alpha) return int16_t(s);
        }
    }

    // transposition table
    Move hash_move = 0;
    if (const TTEntry* e = load_from_tt(key)) {
        const bool lower = e->flag == FLAG_EXACT || e->flag == FLAG_LOWER;
        const bool upper = e->flag == FLAG_EXACT || e->flag == FLAG_UPPER;
        if (e->depth >= depth) {
            if (lower && e->score > node.alpha) node.alpha = e->score;
            if (upper && e->score < node.beta) node.beta = e->score;
            if (node.alpha >= node.beta) return int16_t(node.alpha);
        }
        if (lower && move_id(e->bestmove)) hash_move = move_id(e->bestmove);
    }

    int score;
    if (last_move && null_ok && !node.pv && depth >= NULL_MIN_DEPTH && !in_check && node.beta <= NO_MATE_BOUND &&
        node.alpha <= NO_MATE_BOUND && null_move_cuts_off<Yields>(node, score))
        return int16_t(score);

    if (!hash_move && depth >= IID_MIN_DEPTH) hash_move = internal_deepening_move<Yields>(node);
    MovePicker pick(side, last_move, ply, hash_move);
    Move m = pick.next();
    if (pick.stage() == MovePicker::Stage::HASH) {
        if (hash_move_cuts_off<Yields>(node, m, score)) return int16_t(score);
        m = pick.next();
    }
    node.deferring = depth >= DEFER_MIN_DEPTH && search_threads() > 1;
    node.guard = king_guard(board, side, in_check);

    for (; m; m = pick.next()) {
        if (defer(pick, node, m)) continue;
        const Loop loop = pick.stage() == MovePicker::Stage::CAPTURES ? Loop::CAPTURES : Loop::QUIETS;
        if (search_move<Yields>(loop, node, m, score)) return int16_t(score);
    }
    if (pick.interrupted()) return 0;

    // end of node
    if (!node.searched) return in_check ? int16_t(ply - INF) : int16_t(0);
    if (TIMEOUT) return int16_t(node.alpha);
    save_to_tt(key, node.best, node.alpha, node.flag, depth);
    return int16_t(node.alpha);
}

}  // namespace

int16_t alphabeta(int side, int asked_depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                  int null_ok) {
    return search_below<SEARCH_YIELDS>(side, asked_depth, ply, last_move, alpha, beta, count_nodes, null_ok);
}
