// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's node: clock, repetition, check extension, table, static pruning, null move,
// then every legal move in order (table move, winning captures, killers, counter move, quiet
// moves by history, losing captures) under late-move pruning and reductions.
#include "search/full_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "board/bitboard.h"
#include "board/check.h"
#include "board/legality.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/key.h"
#include "eval/full_eval.h"
#include "search/full_history.h"
#include "search/full_see.h"
#include "search/make_legal.h"
#include "search/pv.h"
#include "search/search_state.h"
#include "search/tt.h"

constinit thread_local int FullHistory[2][64][64];
constinit thread_local Move FullKillers[MAX_PLY][2];
constinit thread_local Move FullCounters[64][64];
constinit thread_local int FullCaptureHistory[8][64][8];
thread_local std::unique_ptr<ContinuationTables> FullContinuation;

namespace {

constexpr int NO_MATE = MATESCORE - 1;
constexpr int PLY_LIMIT = MAX_PLY - 1;

// Static pruning near the leaves.
constexpr int REVERSE_FUTILITY_DEPTH = 6;
constexpr int REVERSE_FUTILITY_MARGIN = 85;  // per ply
constexpr int RAZOR_DEPTH = 2;
constexpr int RAZOR_MARGIN = 280;  // per ply
constexpr int FUTILITY_DEPTH = 6;
constexpr int FUTILITY_BASE = 90, FUTILITY_MARGIN = 95;  // base + per ply
constexpr int LATE_MOVE_DEPTH = 7;
constexpr int SEE_PRUNE_DEPTH = 5;
constexpr int SEE_PRUNE_MARGIN = 90;  // a capture losing more than this per ply is not tried
constexpr int QUIET_SEE_DEPTH = 8;
constexpr int QUIET_SEE_MARGIN = 25;  // a quiet move losing more than this per ply squared is not tried
// Null move: reduced by NULL_BASE, a ply more per NULL_DEPTH_STEP of depth and per
// NULL_EVAL_STEP of static score above beta (at most NULL_EVAL_MAX of those).
constexpr int NULL_MIN_DEPTH = 3, NULL_BASE = 3, NULL_DEPTH_STEP = 4, NULL_EVAL_STEP = 200, NULL_EVAL_MAX = 3;
// With no table move, a deep node is searched one ply shallower (its ordering is poor).
constexpr int NO_MOVE_REDUCTION_DEPTH = 4;
// Late-move reductions from this depth and this many moves on.
constexpr int LMR_MIN_DEPTH = 3;
// A quiet move is reduced a ply less (more) per this much history sum, at most two.
constexpr int LMR_HISTORY_STEP = 4096;
// The capture search: a capture that cannot bring the score within this of alpha is not tried.
constexpr int DELTA_MARGIN = 200;
// Aspiration: the first window's half width, and from which iteration it is used.
constexpr int ASPIRATION_WINDOW = 25;
constexpr int ASPIRATION_MIN_DEPTH = 4;

// Move ordering scores.
constexpr int SCORE_HASH = 1 << 30;
constexpr int SCORE_GOOD_CAPTURE = 1 << 28;
constexpr int SCORE_KILLER = 1 << 26;  // the first killer, one less the second, two less the counter
constexpr int SCORE_BAD_CAPTURE = -(1 << 28);

// Reductions by depth and move number, growing with both (logarithmically).
struct ReductionTable {
    int r[64][64];
    ReductionTable() {
        for (int d = 0; d < 64; d++)
            for (int m = 0; m < 64; m++)
                r[d][m] = d && m ? int(0.8 + std::log(double(d)) * std::log(double(m)) / 2.3) : 0;
    }
};
const ReductionTable reductions;

inline int reduction(int depth, int moves) { return reductions.r[std::min(depth, 63)][std::min(moves, 63)]; }
inline int late_move_count(int depth, bool improving) { return (3 + depth * depth) / (improving ? 1 : 2); }

inline bool has_pieces(const Bitboard* board, int side) {
    return (board[side] & ~board[PAWN] & ~board[KING]) != 0;
}

inline bool repeated(uint64_t key, int ply, Move last_move) {
    if (last_move && (piece_captured(last_move) != EMPTY || piece_from(last_move) == PAWN)) return false;
    for (int i = ply - 2; i >= 0; i -= 2)
        if (Hash_Stack[i] == key) return true;
    return false;
}

struct Ordered {
    Move move;
    int score;
    int exchange;  // a losing capture's static exchange, kept for its pruning
};

// The moves to pick from, the scores apart: their scan for the best reads nothing else.
struct OrderedList {
    Move move[MAX_MOVES];
    int score[MAX_MOVES];
    int exchange[MAX_MOVES];
    void set(int i, const Ordered& o) { move[i] = o.move, score[i] = o.score, exchange[i] = o.exchange; }
    Ordered get(int i) const { return {move[i], score[i], exchange[i]}; }
};

// Takes the best-scored move of list[from, n) to from: the first of the best, found by the
// best score (a scan the compiler can vectorize), then its place.
inline Move pick(OrderedList& list, int from, int n) {
    int best_score = list.score[from];
    for (int i = from + 1; i < n; i++) best_score = std::max(best_score, list.score[i]);
    int best = from;
    while (list.score[best] != best_score) best++;
    std::swap(list.move[from], list.move[best]);
    std::swap(list.score[from], list.score[best]);
    std::swap(list.exchange[from], list.exchange[best]);
    return list.move[from];
}

inline bool is_capture(Move m) { return piece_captured(m) != EMPTY; }
inline bool is_quiet(Move m) { return !is_capture(m) && !is_queen_promotion(m); }

// Once every quiet move left is pruned, only the captures of list[from, n) remain to be
// picked, and they come after the quiet ones in any order. When their scores differ, the
// picking takes them by score alone: they are put in that order and n cut to them (true).
// With a tie the picking order rests on where the quiet moves stood, and the list is left.
inline bool keep_captures_only(OrderedList& list, int from, int& n) {
    Ordered kept[MAX_MOVES];
    int k = 0;
    for (int i = from; i < n; i++) {
        if (is_quiet(list.move[i])) continue;
        int j = k++;
        for (; j > 0 && kept[j - 1].score < list.score[i]; j--) kept[j] = kept[j - 1];
        if (j > 0 && kept[j - 1].score == list.score[i]) return false;
        kept[j] = list.get(i);
    }
    for (int j = 0; j < k; j++) list.set(from + j, kept[j]);
    n = from + k;
    return true;
}

// Whether the side to move at a ply is in check, when the node's caller has found it already:
// told just before the call, taken (and forgotten) first thing in the node. 0 not told, 1 not
// in check, 2 in check.
constinit thread_local int8_t check_told[MAX_PLY + 1];
inline void tell_check(int ply, bool check) { check_told[ply] = int8_t(1 + check); }
inline int take_told(int ply) {
    const int told = check_told[ply];
    check_told[ply] = 0;
    return told;
}
inline bool side_in_check(const Bitboard* board, int side, int told) {
    return told ? told == 2 : kingincheck(board, side) != 0;
}

// Whether a node is an expected cut node (a null-window child of a PV or expected all node,
// alternating below), told as the check is.
constinit thread_local bool cut_told[MAX_PLY + 1];
inline void tell_cut(int ply, bool cut) { cut_told[ply] = cut; }
inline bool take_cut(int ply) {
    const bool cut = cut_told[ply];
    cut_told[ply] = false;
    return cut;
}

// The move each node of this thread was reached by, by ply (for the continuation histories).
constinit thread_local Move move_stack[MAX_PLY + 1];

inline int cont_index(Move m) { return piece_from(m) * 64 + sq_to(m); }

// The continuation histories' rows for a node: after the opponent's last move and after the
// side's own move before it; null where there is none (the root, a null move).
struct ContinuationRows {
    int16_t* row[2];
    int score(Move m) const {
        const int i = cont_index(m);
        return (row[0] ? row[0][i] : 0) + (row[1] ? row[1][i] : 0);
    }
    void update(Move m, int bonus) const {
        const int i = cont_index(m);
        for (int16_t* r : row)
            if (r) history_update(r[i], bonus);
    }
};

inline ContinuationRows continuation_rows(Move last_move, Move own_before) {
    ContinuationTables& t = *FullContinuation;
    return {{last_move ? t.table[0].entry[cont_index(last_move)] : nullptr,
             own_before ? t.table[1].entry[cont_index(own_before)] : nullptr}};
}

// Mate scores in the table count from the node they were found at, so that a transposition at
// another ply reads its own distance to the mate.
inline int score_to_tt(int s, int ply) { return s >= NO_MATE ? s + ply : s <= -NO_MATE ? s - ply : s; }
inline int score_from_tt(int s, int ply) { return s >= NO_MATE ? s - ply : s <= -NO_MATE ? s + ply : s; }

inline int& capture_history(Move m) { return FullCaptureHistory[piece_from(m)][sq_to(m)][piece_captured(m) & 7]; }

// A quiet move's bonus: about a twentieth of the range at depth 5, the most from depth 9 on, so
// that a few cut-offs tell in the order and the reductions.
inline int quiet_bonus(int depth) { return depth >= 9 ? 2400 : depth * depth * 32; }

// A cut-off raises its capture's history and lowers that of the captures tried before it, as
// much as a quiet move's.
void reward_captures(Move m, int depth, const Move* tried, int tried_count) {
    const int bonus = quiet_bonus(depth);
    if (is_capture(m)) history_update(capture_history(m), bonus);
    for (int i = 0; i < tried_count; i++)
        if (tried[i] != m) history_update(capture_history(tried[i]), -bonus);
}

void reward_quiet(int side, int ply, Move last_move, Move m, int depth, const Move* tried, int tried_count,
                  const ContinuationRows& cont) {
    const int bonus = quiet_bonus(depth);
    history_update(FullHistory[side][sq_from(m)][sq_to(m)], bonus);
    cont.update(m, bonus);
    for (int i = 0; i < tried_count; i++)
        if (tried[i] != m) {
            history_update(FullHistory[side][sq_from(tried[i])][sq_to(tried[i])], -bonus);
            cont.update(tried[i], -bonus);
        }
    const Move id = move_id(m);
    if (move_id(FullKillers[ply][0]) != id) {
        FullKillers[ply][1] = FullKillers[ply][0];
        FullKillers[ply][0] = id;
    }
    if (last_move) FullCounters[sq_from(last_move)][sq_to(last_move)] = id;
}

// The node's result stored in the table and returned.
inline int16_t finish_node(uint64_t key, Move best_move, int best, int beta, int alpha_start, int depth, int ply) {
    const int flag = best >= beta ? FLAG_LOWER : best > alpha_start ? FLAG_EXACT : FLAG_UPPER;
    save_to_tt(key, best_move, score_to_tt(best, ply), flag, depth);
    return int16_t(best);
}

}  // namespace

int full_static_score(int side) {
    const int v = full_eval(BOARD, side);
    return side == WHITE ? v : -v;
}

void full_clear_history() {
    std::memset(FullHistory, 0, sizeof FullHistory);
    std::memset(FullKillers, 0, sizeof FullKillers);
    std::memset(FullCounters, 0, sizeof FullCounters);
    std::memset(FullCaptureHistory, 0, sizeof FullCaptureHistory);
    if (!FullContinuation) FullContinuation = std::make_unique<ContinuationTables>();
    *FullContinuation = ContinuationTables{};
}

int16_t full_quiescence(int side, int ply, Move last_move, int alpha, int beta, int count_nodes, bool table) {
    const int told = take_told(ply);
    if (search_interrupted()) return 0;
    Bitboard* const board = BOARD;
    uint64_t* const bindex = BINDEX;
    note_depth(ply - PLY);
    if (count_nodes) NODECOUNT++;
    const bool in_check = side_in_check(board, side, told);
    if (ply >= PLY_LIMIT) return int16_t(in_check ? 0 : full_static_score(side));
    alpha = std::max(alpha, ply - INF);
    beta = std::min(beta, INF - 1 - ply);
    if (alpha >= beta) return int16_t(alpha);

    // the table (at the first ply only): any entry is as deep as this search; it cuts at a null
    // window and gives the capture to try first
    const uint64_t key = board[KEY_WORD];
    const bool pv = beta - alpha > 1;
    Move tt_move = 0;
    if (const TTEntry* e = table ? load_from_tt(key) : nullptr) {
        tt_move = move_id(e->bestmove);
        const int s = score_from_tt(e->score, ply);
        if (!pv && (e->flag == FLAG_EXACT || (e->flag == FLAG_LOWER && s >= beta) || (e->flag == FLAG_UPPER && s <= alpha)))
            return int16_t(s);
    }
    const int alpha_start = alpha;

    Move list[MAX_MOVES];
    int n, best;
    int stand_pat = 0;
    if (in_check) {
        // every evasion: a mate is found here too
        n = genmoves_general(board, bindex, list, side, last_move);
        if (!n) return int16_t(ply - INF);
        best = ply - INF;
    } else {
        stand_pat = full_static_score(side);
        if (stand_pat >= beta) {
            if (table) save_shallow_to_tt(key, 0, score_to_tt(stand_pat, ply), FLAG_LOWER, 0);
            return int16_t(stand_pat);
        }
        if (stand_pat > alpha) alpha = stand_pat;
        best = stand_pat;
        n = genmoves_attacks_unsorted(list, side, last_move);
    }
    int start = 0;  // the table's move, when listed, is taken first
    if (tt_move)
        for (int j = 0; j < n; j++)
            if (move_id(list[j]) == tt_move) {
                std::rotate(list, list + j, list + j + 1);
                start = 1;
                break;
            }
    const KingGuard guard = king_guard(board, side, in_check);
    Move best_move = 0;
    for (int i = 0; i < n; i++) {
        if (!in_check && i >= start) pick_best(list, i, n);  // the evasions come sorted
        const Move m = list[i];
        if (!in_check) {
            if (!legal_before_making(board, side, guard, m)) continue;
            // a capture that cannot reach alpha, or one that loses material, is not tried
            if (!is_queen_promotion(m) && stand_pat + SEE_VALUE[piece_captured(m)] + DELTA_MARGIN <= alpha) continue;
            if (!see_not_losing(board, m)) continue;
        }
        domove(board, bindex, m, side, KEY_ONLY, last_move);
        const int score = -full_quiescence(1 - side, ply + 1, m, -beta, -alpha, count_nodes, false);
        undomove(board, bindex, m, side, KEY_ONLY, key);
        if (TIMEOUT) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                best_move = m;
                if (score >= beta) break;
                alpha = score;
            }
        }
    }
    const int flag = best >= beta ? FLAG_LOWER : best > alpha_start ? FLAG_EXACT : FLAG_UPPER;
    if (table) save_shallow_to_tt(key, best_move, score_to_tt(best, ply), flag, 0);
    return int16_t(best);
}

int16_t full_alphabeta(int side, int depth, int ply, Move last_move, int16_t alpha_in, int16_t beta_in,
                       int count_nodes, int null_ok) {
    const int told = take_told(ply);
    const bool cut_node = take_cut(ply);
    Bitboard* const board = BOARD;
    uint64_t* const bindex = BINDEX;
    const int distance = ply - PLY;
    pv_clear(distance);
    note_depth(distance);
    if (search_interrupted<true>()) return 0;
    const bool in_check = side_in_check(board, side, told);
    if (ply >= PLY_LIMIT) return int16_t(in_check ? 0 : full_static_score(side));

    const uint64_t key = board[KEY_WORD];
    Hash_Stack[ply] = key;
    move_stack[ply] = last_move;
    if (distance > 0 && repeated(key, ply, last_move)) return 0;

    // check extension
    if (in_check) depth++;
    if (depth < 1) {
        tell_check(ply, in_check);
        return full_quiescence(side, ply, last_move, alpha_in, beta_in, count_nodes);
    }
    if (count_nodes) NODECOUNT++;

    const bool pv = beta_in - alpha_in > 1;
    int alpha = std::max<int>(alpha_in, ply - INF);
    int beta = std::min<int>(beta_in, INF - 1 - ply);
    if (alpha >= beta) return int16_t(alpha);

    // transposition table
    Move hash_move = 0;
    int tt_score = 0, tt_flag = -1;
    if (const TTEntry* e = load_from_tt(key)) {
        hash_move = move_id(e->bestmove);
        tt_score = score_from_tt(e->score, ply);
        tt_flag = e->flag;
        if (!pv && distance > 0 && e->depth >= depth) {
            const int s = tt_score;
            if (e->flag == FLAG_EXACT || (e->flag == FLAG_LOWER && s >= beta) || (e->flag == FLAG_UPPER && s <= alpha))
                return int16_t(s);
        }
    }

    const int raw_eval = in_check ? -INF : full_static_score(side);
    // the static score against two plies ago (below the root), for the pruning margins
    static constinit thread_local int eval_stack[MAX_PLY + 2];
    eval_stack[ply] = raw_eval;
    const bool improving = !in_check && distance >= 3 && raw_eval > eval_stack[ply - 2];
    // the table's bound, where it says more than the static score, is the better estimate
    int static_eval = raw_eval;
    if (!in_check && tt_flag >= 0 && std::abs(tt_score) < NO_MATE &&
        (tt_flag == FLAG_EXACT || (tt_flag == FLAG_LOWER && tt_score > raw_eval) ||
         (tt_flag == FLAG_UPPER && tt_score < raw_eval)))
        static_eval = tt_score;

    if (!pv && !in_check && distance > 0) {
        // reverse futility: far enough above beta, a shallow node is left as it stands
        if (depth <= REVERSE_FUTILITY_DEPTH && static_eval - REVERSE_FUTILITY_MARGIN * (depth - improving) >= beta &&
            static_eval < NO_MATE)
            return int16_t(static_eval);
        // razoring: far below alpha, only the captures are asked
        if (depth <= RAZOR_DEPTH && static_eval + RAZOR_MARGIN * depth <= alpha) {
            tell_check(ply, false);
            const int s = full_quiescence(side, ply, last_move, alpha, alpha + 1, count_nodes);
            if (s <= alpha) return int16_t(s);
        }
        // null move
        if (null_ok && depth >= NULL_MIN_DEPTH && static_eval >= beta && beta <= NO_MATE && has_pieces(board, side)) {
            const int r = NULL_BASE + depth / NULL_DEPTH_STEP + std::min((static_eval - beta) / NULL_EVAL_STEP, NULL_EVAL_MAX);
            uint64_t null_key = key ^ Random64[RANDOM_TURN];
            if (en_passant_keyed(board, side, last_move))
                null_key ^= Random64[RANDOM_EN_PASSANT + file_of(sq_to(last_move))];
            board[KEY_WORD] = null_key;
            tell_cut(ply + 1, !cut_node);
            const int s = -full_alphabeta(1 - side, depth - 1 - r, ply + 1, 0, int16_t(-beta), int16_t(-beta + 1),
                                          count_nodes, 0);
            board[KEY_WORD] = key;
            if (TIMEOUT) return 0;
            if (s >= beta) return int16_t(s >= NO_MATE ? beta : s);
        }
    }
    if (!hash_move && depth >= NO_MOVE_REDUCTION_DEPTH) depth--;

    const int alpha_start = alpha;
    int best = -INF;
    Move best_move = 0;
    Move quiets_tried[MAX_MOVES], captures_tried[MAX_MOVES];
    int quiet_count = 0, capture_count = 0;
    int number = 0;  // moves searched so far
    const ContinuationRows cont = continuation_rows(last_move, distance >= 2 ? move_stack[ply - 1] : 0);
    // Searches a made move as the number-th of the node and takes it back; true at a cut-off.
    auto search_made = [&](Move m, int order) {
        const bool quiet = is_quiet(m);
        if (depth > 1) prefetch_tt(board[KEY_WORD]);
        const bool gives_check = kingincheck(board, 1 - side) != 0;
        int score;
        if (number == 0) {
            tell_check(ply + 1, gives_check);
            tell_cut(ply + 1, !pv && !cut_node);
            score = -full_alphabeta(1 - side, depth - 1, ply + 1, m, int16_t(-beta), int16_t(-alpha), count_nodes, 1);
        } else {
            // late-move reductions: quiet moves and losing captures, less for a PV node, a check and a
            // move of good history
            int r = 0;
            if (depth >= LMR_MIN_DEPTH && number >= (pv ? 3 : 2) && !in_check && (quiet || order < 0)) {
                r = reduction(depth, number);
                if (pv) r--;
                if (!improving) r++;
                if (quiet) r -= std::clamp(order / LMR_HISTORY_STEP, -2, 2);
                else r -= std::clamp(capture_history(m) / (HISTORY_MAX / 2), -1, 1);
                if (order >= SCORE_KILLER - 2) r--;
                if (gives_check) r--;  // extended below, and a check is often the point
                if (cut_node && quiet) r++;
                r = std::clamp(r, 0, depth - 2);
            }
            tell_check(ply + 1, gives_check);
            tell_cut(ply + 1, r > 0 || !cut_node);
            score = -full_alphabeta(1 - side, depth - 1 - r, ply + 1, m, int16_t(-alpha - 1), int16_t(-alpha),
                                    count_nodes, 1);
            if (score > alpha && r > 0) {
                tell_check(ply + 1, gives_check);
                tell_cut(ply + 1, !cut_node);
                score = -full_alphabeta(1 - side, depth - 1, ply + 1, m, int16_t(-alpha - 1), int16_t(-alpha),
                                        count_nodes, 1);
            }
            if (score > alpha && score < beta && pv) {
                tell_check(ply + 1, gives_check);
                score = -full_alphabeta(1 - side, depth - 1, ply + 1, m, int16_t(-beta), int16_t(-alpha), count_nodes, 1);
            }
        }
        undomove(board, bindex, m, side, KEY_ONLY, key);
        number++;
        if (TIMEOUT) return true;
        if (score > best) {
            best = score;
            if (score > alpha) {
                best_move = m;
                pv_update(distance, m);
                if (score >= beta) {
                    if (quiet) reward_quiet(side, ply, last_move, m, depth, quiets_tried, quiet_count, cont);
                    reward_captures(m, depth, captures_tried, capture_count);
                    return true;
                }
                alpha = score;
            }
        }
        if (quiet) quiets_tried[quiet_count++] = m;
        else if (is_capture(m)) captures_tried[capture_count++] = m;
        return false;
    };

    // the table's move first: a cut-off there spares generating the moves (it was a legal move of
    // this same position; the piece it moves is checked, and the king's safety after it)
    if (hash_move) {
        const Move m = with_rights(hash_move, int(board[CASTLE_WORD]));
        const int cap = piece_captured(m);
        const bool plausible = int(bindex[sq_from(m)]) == piece_from(m) && (board[side] & square_bb(sq_from(m))) &&
                               (cap == EMPTY ? bindex[sq_to(m)] == EMPTY
                                             : int(bindex[sq_capture(m)]) == cap && (board[1 - side] & square_bb(sq_capture(m))));
        if (!plausible || !make_if_legal(m, side, last_move, key, KEY_ONLY)) hash_move = 0;
        else if (search_made(m, SCORE_HASH))
            return TIMEOUT ? int16_t(0) : finish_node(key, best_move, best, beta, alpha_start, depth, ply);
    }

    // the other moves, scored, in the generator's order: the loud ones first, the rest only
    // once no winning capture is left to try
    Move raw[MAX_MOVES];
    // listed in the generator's order and picked by score (a tie goes to the earlier move)
    OrderedList list;
    const Move killer1 = move_id(FullKillers[ply][0]), killer2 = move_id(FullKillers[ply][1]);
    const Move counter = last_move ? move_id(FullCounters[sq_from(last_move)][sq_to(last_move)]) : 0;
    int listed = 0;
    int loud_left = 0;  // captures and queen promotions not picked yet
    Move early[3] = {};  // the killers and counter move tried before the rest was generated
    auto add = [&](int n) {
        for (int i = 0; i < n; i++) {
            const Move m = raw[i], id = move_id(m);
            int s, exchange = 0;
            if (id == hash_move || id == early[0] || id == early[1] || id == early[2]) continue;
            if (!is_quiet(m)) {
                // most valuable victim, then the capture's history (within about half a pawn's
                // worth either way), then the least valuable attacker
                const int mvv_lva = 16 * SEE_VALUE[piece_captured(m)] + capture_history(m) / 16 - SEE_VALUE[piece_from(m)] / 16;
                const bool good = SEE_VALUE[piece_captured(m)] >= SEE_VALUE[piece_from(m)] || (exchange = see(board, m)) >= 0;
                s = (good ? SCORE_GOOD_CAPTURE : SCORE_BAD_CAPTURE) + mvv_lva;
                loud_left++;
            } else if (id == killer1) s = SCORE_KILLER;
            else if (id == killer2) s = SCORE_KILLER - 1;
            else if (id == counter) s = SCORE_KILLER - 2;
            else s = FullHistory[side][sq_from(m)][sq_to(m)] + cont.score(m);
            list.set(listed++, {m, s, exchange});
        }
    };
    const int loud = genmoves_loud_unsorted(board, bindex, raw, side, last_move);
    add(loud);
    bool rest_listed = false;
    bool captures_kept = false;  // keep_captures_only tried
    // whether a quiet move would be pruned here (once it is, every later one is: the count,
    // alpha and best only grow); never before one move has a score above a mate
    auto quiet_pruned = [&] {
        return !pv && !in_check && distance > 0 && best > -NO_MATE &&
               ((depth <= LATE_MOVE_DEPTH && quiet_count >= late_move_count(depth, improving)) ||
                (depth <= FUTILITY_DEPTH && static_eval + FUTILITY_BASE + FUTILITY_MARGIN * depth <= alpha));
    };

    for (int i = 0;; i++) {
        if (rest_listed && i == listed) break;
        Move m = i < listed ? pick(list, i, listed) : 0;
        if (!rest_listed && (i == listed || list.score[i] < SCORE_GOOD_CAPTURE)) {
            rest_listed = true;
            // the killers and the counter move, their turn in the order now, tried against the
            // position: a cut-off there spares generating the rest (a promotion among them is
            // in the list already, a castling comes with the rest)
            const Move firsts[3] = {killer1, killer2, counter};
            for (int k = 0; k < 3 && !quiet_pruned(); k++) {
                const Move id = firsts[k];
                if (!id || id == hash_move || (k >= 1 && id == killer1) || (k == 2 && id == killer2) ||
                    (piece_from(id) == PAWN && piece_to(id) != PAWN) || !generates_quiet(board, bindex, side, id))
                    continue;
                const Move m = with_rights(id, int(board[CASTLE_WORD]));
                early[k] = id;
                if (!make_if_legal(m, side, last_move, key, KEY_ONLY)) continue;
                if (search_made(m, SCORE_KILLER - k))
                    return TIMEOUT ? int16_t(0) : finish_node(key, best_move, best, beta, alpha_start, depth, ply);
            }
            // the rest, unless every quiet move of it would be pruned (a move was searched then)
            const int before = listed;
            if (!quiet_pruned()) add(genmoves_rest_unsorted(board, bindex, raw, side));
            if (!listed && !number) return in_check ? int16_t(ply - INF) : int16_t(0);
            if (i == listed) break;
            if (listed > before) m = pick(list, i, listed);
        }
        const bool quiet = is_quiet(m);
        const int order = list.score[i];
        const int exchange = list.exchange[i];
        if (!quiet) loud_left--;
        // pruning of late moves, never before one move has a score above a mate
        if (!pv && !in_check && distance > 0 && best > -NO_MATE) {
            // with no other move left the rest need not be picked
            if (quiet && quiet_pruned()) {
                if (!loud_left) break;
                if (!captures_kept) {
                    captures_kept = true;
                    keep_captures_only(list, i + 1, listed);
                }
                continue;
            }
            if (!quiet && depth <= SEE_PRUNE_DEPTH && order < 0 && exchange < -SEE_PRUNE_MARGIN * depth) continue;
            // a quiet move's exchange loses at most the piece moved: only one worth more than
            // the margin can lose more
            if (quiet && depth <= QUIET_SEE_DEPTH && order < SCORE_KILLER - 2 &&
                SEE_VALUE[piece_from(m)] > QUIET_SEE_MARGIN * depth * depth &&
                see(board, m) < -QUIET_SEE_MARGIN * depth * depth)
                continue;
        }
        domove(board, bindex, m, side, KEY_ONLY, last_move);
        if (search_made(m, order)) break;
    }
    if (TIMEOUT) return 0;
    if (best == -INF) best = alpha;  // every move was pruned: the node fails low
    return finish_node(key, best_move, best, beta, alpha_start, depth, ply);
}

namespace {

// The last full-window root move search of this thread: its position and score.
struct AspirationMemory {
    uint64_t key = 0;
    int depth = 0;
    int score = 0;
};
constinit thread_local AspirationMemory aspiration;

}  // namespace

int16_t full_root_child(int side, int depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                        int null_ok) {
    // a new game (the table emptied) starts the ordering memory afresh
    static constinit thread_local uint64_t seen_generation = 0;
    if (tt_generation() != seen_generation) {
        seen_generation = tt_generation();
        full_clear_history();
    }
    if (!FullContinuation) full_clear_history();
    const uint64_t key = BOARD[KEY_WORD];
    const bool full_window = alpha <= -INF + 1 && beta >= INF - 1;
    // a root move's null-window search is a PV node's null-window child
    if (!full_window) tell_cut(ply, beta - alpha == 1);
    if (!full_window) return full_alphabeta(side, depth, ply, last_move, alpha, beta, count_nodes, null_ok);
    int s;
    if (aspiration.key == key && aspiration.depth == depth - 1 && depth >= ASPIRATION_MIN_DEPTH &&
        std::abs(aspiration.score) < NO_MATE) {
        int delta = ASPIRATION_WINDOW;
        int lo = aspiration.score - delta, hi = aspiration.score + delta;
        for (;;) {
            s = full_alphabeta(side, depth, ply, last_move, int16_t(std::max(lo, -INF)), int16_t(std::min(hi, INF)),
                               count_nodes, null_ok);
            if (TIMEOUT) return int16_t(s);
            delta *= 2;
            if (s <= lo && lo > -INF) lo = std::max(s - delta, -INF);
            else if (s >= hi && hi < INF) hi = std::min(s + delta, int(INF));
            else break;
        }
    } else {
        s = full_alphabeta(side, depth, ply, last_move, alpha, beta, count_nodes, null_ok);
    }
    if (!TIMEOUT) aspiration = {key, depth, s};
    return int16_t(s);
}
