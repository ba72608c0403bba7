// Killer moves per absolute ply and counter moves per previous move.
#pragma once

#include "board/types.h"

// Each search thread has its own tables.
// Slot word: the low 34 bits of the move as made, the cut-off score in the score field.
extern thread_local Move Killers[MAX_PLY][2];
// Low 30 bits of the quiet move that last refuted the move from..to.
extern thread_local Move CounterMoves[64][64];

constexpr int KILLER_PLIES_CLEARED = 100;

void save_killer(Move move, int score, int ply);
void clear_killers_and_counters();
