// Make and unmake a move on the position record. With hash set they keep the incremental
// Polyglot key and the evaluation's per-piece sums (EVAL_WORD); without it (perft) neither.
#pragma once

#include "board/types.h"

void domove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, Move last_move);
void undomove(Bitboard* board, uint64_t* bindex, Move move, int side, int hash, uint64_t saved_key);
