// SPDX-License-Identifier: GPL-3.0-or-later
// Capture-only search at the leaves.
#pragma once

#include "board/types.h"

int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes);
// The same where the caller knows whether side is in check.
int16_t alphabeta_qs(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes, bool in_check);
// The same for a caller that has just read the clock and noted the depth at this ply itself
// (alpha-beta at depth 0), and counted no node since.
int16_t alphabeta_qs_after_checks(int side, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                                  bool in_check);
