// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a FEN text is a position to play from, and if not, why.
#pragma once

#include <string>

#include "board/types.h"

// Why fen is not a position the engine can play from ("rank 1 has 7 squares"), or an empty
// text when it is one: eight ranks of eight squares written in piece letters and digits, one
// king a side, no pawn on the first or last rank, the side not to move not in check, a side
// to move of w or b, an en-passant square that a pawn just passed with a double step, and
// counters that are whole numbers, nothing after them. The castling field is the set-up's
// alone and never refused. Fields missing after the placement are taken as setboard takes
// them (side_before is the side to move a missing side field keeps). Nothing is changed.
std::string fen_fault(const char* fen, int side_before);

// The pawn double step that the en-passant square sq stands for with side to move: a pawn of
// the other side in front of sq, sq and the square behind it empty. 0 when there is none.
Move double_step_through(const Bitboard* board, const uint64_t* bindex, int side, int sq);
