// SPDX-License-Identifier: GPL-3.0-or-later
// Quiescence: stand pat, mate-distance clamp, captures best first.
#include "search/quiescence.h"

#include <algorithm>

#include "board/check.h"
#include "board/legality.h"
#include "board/makemove.h"
#include "eval/eval.h"
#include "search/movepick.h"
#include "search/limits.h"
#include "search/search_state.h"

int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes) {
    return alphabeta_qs(side, ply, last_move, alpha, beta, count_nodes, kingincheck(BOARD, side) != 0);
}

namespace {

// A node's clock test and depth note, inline where the capture search recurses.
[[gnu::always_inline]] inline int16_t qs_node(int side, int ply, Move last_move, int16_t alpha, int16_t beta,
                                              int count_nodes, bool in_check) {
    // dense positions spend long in captures alone, so the clock is read here too
    if (search_interrupted()) return 0;
    note_depth(ply - PLY);
    return alphabeta_qs_after_checks(side, ply, last_move, alpha, beta, count_nodes, in_check);
}

}  // namespace

int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes, bool in_check) {
    return qs_node(side, ply, last_move, alpha, beta, count_nodes, in_check);
}

int16_t alphabeta_qs_after_checks(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                                  bool in_check) {
    // this thread's position, its address taken once
    Bitboard* const board = BOARD;
    uint64_t* const bindex = BINDEX;
    if (count_nodes) NODECOUNT++;

    int stand_pat = eval(board, bindex, side, in_check, ply);
    if (side == BLACK) stand_pat = int16_t(-stand_pat);
    if (stand_pat <= -MATESCORE) return int16_t(stand_pat);

    int b = std::min<int>(beta, INF - 1 - ply);
    int a = std::max<int>(alpha, ply - INF);
    if (a >= b) return int16_t(a);
    if (!in_check && stand_pat >= b) return int16_t(b);

    CapturePicker pick(side, last_move);
    if (!in_check && stand_pat > a) a = stand_pat;

    const KingGuard guard = pick.size() ? king_guard(board, side, in_check) : KingGuard{};
    int searched = 0;
    while (const Move m = pick.next()) {
        if (TIMEOUT) return 0;
        // a capture list holds no castling: the masks decide every move
        if (!legal_before_making(board, side, guard, m)) continue;
        // nothing below reads the key
        domove(board, bindex, m, side, SUMS_ONLY, last_move);
        int score = -qs_node(1 - side, ply + 1, m, int16_t(-b), int16_t(-a), count_nodes,
                             kingincheck(board, 1 - side) != 0);
        undomove(board, bindex, m, side, SUMS_ONLY, board[KEY_WORD]);
        if (score >= b) return int16_t(score);
        searched++;
        if (score > a) a = score;
    }
    return int16_t(searched ? a : stand_pat);
}
