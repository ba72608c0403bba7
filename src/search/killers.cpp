// SPDX-License-Identifier: GPL-3.0-or-later
// Killer replacement: a slot is only ever overwritten by a higher score.
#include "search/killers.h"

#include <cstring>

void save_killer(Move move, int score, int ply) {
    Move slot = with_score(move, score);
    if (move_score(Killers[ply][0]) < score) Killers[ply][0] = slot;
    else if (move_score(Killers[ply][1]) < score) Killers[ply][1] = slot;
}

void clear_killers_and_counters() {
    for (auto& row : CounterMoves)
        for (Move& m : row) m = 0;
    // plies 100 and above keep what earlier searches left, by design
    for (int ply = 0; ply < KILLER_PLIES_CLEARED; ply++) Killers[ply][0] = Killers[ply][1] = 0;
}

void slide_killers_down(int plies) {
    std::memmove(Killers, Killers + plies, sizeof(Killers[0]) * size_t(MAX_PLY - plies));
    std::memset(Killers + MAX_PLY - plies, 0, sizeof(Killers[0]) * size_t(plies));
}

void slide_killers_up(int plies) {
    std::memmove(Killers + plies, Killers, sizeof(Killers[0]) * size_t(MAX_PLY - plies));
    std::memset(Killers, 0, sizeof(Killers[0]) * size_t(plies));
}
