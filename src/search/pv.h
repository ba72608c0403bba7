// SPDX-License-Identifier: GPL-3.0-or-later
// The principal variation: a triangular table filled as alpha-beta raises alpha, and the line
// of the root that the search reports.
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

// A printed line ends at the move after which a draw by the fifty-move rule can be claimed:
// the half-move clock (plies since the last capture or pawn move) has reached this.
constexpr int FIFTY_MOVE_CLAIM = 100;
// The half-move clock after move: a capture or a pawn's move starts it again.
inline int clock_after(int clock, Move move) {
    return piece_from(move) == PAWN || piece_captured(move) != EMPTY ? 0 : clock + 1;
}
