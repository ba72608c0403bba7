// Killer moves per absolute ply and counter moves per previous move.
#pragma once

#include "board/types.h"
#include "search/thread_state.h"

constexpr int KILLER_PLIES_CLEARED = 100;

void save_killer(Move move, int score, int ply);
void clear_killers_and_counters();
