// SPDX-License-Identifier: GPL-3.0-or-later
// Test support for an evaluation's colour symmetry: the position mirrored top to bottom with
// the colours exchanged, and the positions an evaluation is held to it over.
#pragma once

#include <functional>
#include <string>

#include "board/types.h"

// The board words of from into to, the piece sets mirrored top to bottom and the colours
// exchanged; the other words (the key, the sums) are copied as they are.
void mirror_colours(const Bitboard* from, Bitboard* to);

// Plays 40 random games from the start (the seed picks them), up to plies plies each, and
// calls check at every position reached, set up on the board with its game and ply; a check
// that returns false ends the walk, so that one fault is not reported at every later ply.
void over_random_games(unsigned seed, int plies, const std::function<bool(int game, int ply)>& check);

// Calls check with each line of tests/data/wac.epd, its position set up on the board.
void over_test_positions(const std::function<void(const std::string& line)>& check);
