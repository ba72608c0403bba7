// SPDX-License-Identifier: GPL-3.0-or-later
// Position set-up from a FEN text.
#pragma once

#include "board/types.h"

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Reads the placement, side, castling, en-passant and half-move clock fields; the move
// number is ignored. It sets up the position and its key alone: the game record
// (set_up_game_position) and the board's display are the callers'.
void setboard(const char* fen);

// The pawn double step that the en-passant field of the last set-up stands for, when a pawn of
// the side to move can take it; 0 otherwise. The callers play on from it as their last move, so
// the capture is generated and accepted and the key loses its en-passant term after one move.
extern Move setup_last_move;

// The half-move clock field of the last set-up: plies since the last capture or pawn move,
// 0 when missing or unreadable. The game record counts on from it.
extern int setup_halfmove_clock;
