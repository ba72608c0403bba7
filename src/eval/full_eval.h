// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's evaluation: material and piece squares, pawn structure and passed pawns,
// mobility, rooks on files, king safety and draw scaling, tapered between middlegame and
// endgame. Computed from scratch at every call (the classic sums on the board are not read).
#pragma once

#include "board/types.h"
#include "eval/full_weights.h"

// The score of the position on board from White's point of view, side being the side to move
// (it has the tempo).
int full_eval(const Bitboard* board, int side);

// The game phase, FULL_PHASE_MAX with every piece on, 0 with kings and pawns only.
int full_phase(const Bitboard* board);

// Builds the piece-square tables from full_weights and forgets every thread's cached pawn
// terms. Call at start-up and whenever the weights change.
void full_eval_init();
