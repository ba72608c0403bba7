// Capture-only search at the leaves.
#pragma once

#include "board/types.h"

int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes);
// The same where the caller knows whether side is in check.
int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes, bool in_check);
