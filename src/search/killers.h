// SPDX-License-Identifier: GPL-3.0-or-later
// Killer moves per absolute ply and counter moves per previous move.
#pragma once

#include "board/types.h"
#include "search/thread_state.h"

constexpr int KILLER_PLIES_CLEARED = 100;

void save_killer(Move move, int score, int ply);
void clear_killers_and_counters();
// The killers follow the game's ply on Hash_Stack: when the game record drops the oldest
// plies positions from the bottom of its window, each ply's killers move down with it (the
// top ones start empty); when it brings them back, up (the bottom ones start empty).
void slide_killers_down(int plies);
void slide_killers_up(int plies);
