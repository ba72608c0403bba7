// The principal variation: a triangular table filled as alpha-beta raises alpha, and the line
// of the root that analysis, pondering and the protocols print.
#pragma once

#include "board/types.h"
#include "search/thread_state.h"

struct PvLine {
    Move moves[PV_MAX];
    int length = 0;
};

// A node at distance dist starts with an empty line.
inline void pv_clear(int dist) {
    if (unsigned(dist) <= unsigned(PV_MAX)) PV_LENGTH[dist] = 0;
}

// move raised alpha at distance dist: its line is move and then the line of the child just searched.
inline void pv_update(int dist, Move move) {
    if (unsigned(dist) >= unsigned(PV_MAX)) return;
    Move* row = PV_TABLE[dist];
    const Move* below = PV_TABLE[dist + 1];
    int n = PV_LENGTH[dist + 1];
    if (n > PV_MAX - 1) n = PV_MAX - 1;
    row[0] = move & MOVE_PROPER_MASK;
    for (int i = 0; i < n; i++) row[i + 1] = below[i];
    PV_LENGTH[dist] = n + 1;
}

// The line of the last completed iteration of the last root search; its first move is the move
// the search returns (a single move when no iteration completed, empty after a book move or
// when there is no legal move).
const PvLine& root_pv();
