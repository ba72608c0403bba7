// SPDX-License-Identifier: GPL-3.0-or-later
// Piece values, piece-square tables, the centre-control table and evalMove.
#pragma once

#include <array>

#include "board/types.h"

extern const std::array<int16_t, 9> EvalPieceValues;
extern const std::array<int16_t, 9 * 64> EvalTable;
extern const std::array<int16_t, 64> EvalControl;

constexpr int PIECE_PRESENCE = 10;

// A piece's share of the evaluation's per-piece terms, signed (White positive):
// PIECE_PRESENCE + evalMove, by (colour * 9 + code) * 64 + square; zero for codes 0, 1, EMPTY.
extern const std::array<int16_t, 2 * 9 * 64> PieceTerms;

// Table index of a square for a piece of that colour: row 0 is the owner's far rank.
constexpr inline int table_index(int sq, int side) { return side == WHITE ? sq ^ 63 : sq ^ 7; }

// evalMove's values, by (side * 9 + piece) * 64 + square: the move scores read one word.
extern const std::array<int16_t, 2 * 9 * 64> MoveValues;

inline int16_t evalMove(int piece, int square, int side) { return MoveValues[(side * 9 + piece) * 64 + square]; }
