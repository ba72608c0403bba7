// Killer replacement: a slot is only ever overwritten by a higher score.
#include "search/killers.h"

thread_local Move Killers[MAX_PLY][2];
thread_local Move CounterMoves[64][64];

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
