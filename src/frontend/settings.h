// SPDX-License-Identifier: GPL-3.0-or-later
// The settings both protocols' options keep between searches, and the request they start
// every search from.
#pragma once

#include "search/limits.h"

// The depth limit of every search ("sd"; a UCI "go depth" asks for less at most).
extern int max_depth;
// The search threads asked for ("cores", "Threads"), the main thread included.
extern int max_cores;
// Whether the root search asks the opening book first ("OwnBook").
extern bool own_book;
// Best root lines reported per iteration ("MultiPV"); 1 is the single-line search of a game.
extern int search_multipv;
// Whether play is weakened ("UCI_LimitStrength"), and to what level ("UCI_Elo"; search/strength.h).
extern bool strength_limited;
extern int strength_elo;
// The playing style ("Style"; search/style.h).
extern Style search_style;

// A request with the settings' depth (max_depth), book, lines and level, the game's half-move
// clock and no time limit: each protocol adds what its command asks.
SearchLimits limits_from_settings();
