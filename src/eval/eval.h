// Static evaluation from White's point of view.
#pragma once

#include "board/types.h"
#include "eval/eval_sums.h"

constexpr int PAWN_BLOCKED = 15;
constexpr int PAWN_SUPPORTED = 10;
constexpr int PAWN_FILE = 15;
constexpr int BISHOP_PAIR = 25;

int16_t eval(Bitboard* board, uint64_t* bindex, int side, int in_check, int ply);
