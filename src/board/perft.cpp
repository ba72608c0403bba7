// SPDX-License-Identifier: GPL-3.0-or-later
// The one leaf counter; the last ply is counted from the legal-move count, not made.
#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"

namespace {

// Nodes whose subtree is at least this deep look at the stop flag: a few thousand leaves
// between two looks, so a "quit" during a deep count is heard at once.
constexpr int STOP_CHECK_DEPTH = 3;

// Leaves depth plies below the position (depth >= 1).
uint64_t leaves_below(int side, int depth, Move last_move, const std::atomic<bool>* stop, bool& stopped) {
    if (depth == 1) return uint64_t(count_legal_moves(BOARD, BINDEX, side, last_move));
    if (stop && depth >= STOP_CHECK_DEPTH && stop->load(std::memory_order_relaxed)) {
        stopped = true;
        return 0;
    }
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, side, last_move);
    uint64_t total = 0;
    for (int i = 0; i < n && !stopped; i++) {
        domove(BOARD, BINDEX, list[i], side, 0, last_move);
        total += leaves_below(1 - side, depth - 1, list[i], stop, stopped);
        undomove(BOARD, BINDEX, list[i], side, 0, 0);
    }
    return total;
}

}  // namespace

uint64_t perft(int side, int depth, Move last_move, const std::atomic<bool>* stop, bool* stopped) {
    if (depth < 1) return 1;
    bool abandoned = false;
    const uint64_t leaves = leaves_below(side, depth, last_move, stop, abandoned);
    if (stopped) *stopped = abandoned;
    return leaves;
}

int perft_divide(int side, int depth, Move last_move, RootMoveLeaves* counts, const std::atomic<bool>* stop) {
    if (depth < 1) return 0;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, side, last_move);
    for (int i = 0; i < n; i++) {
        uint64_t leaves = 1;
        if (depth > 1) {
            bool stopped = false;
            domove(BOARD, BINDEX, list[i], side, 0, last_move);
            leaves = perft(1 - side, depth - 1, list[i], stop, &stopped);
            undomove(BOARD, BINDEX, list[i], side, 0, 0);
            if (stopped) return -1;
        }
        counts[i] = {list[i] & MOVE_PROPER_MASK, leaves};
    }
    return n;
}
