// SPDX-License-Identifier: GPL-3.0-or-later
// The full-width principal-variation search.
#pragma once

#include "board/types.h"

// Search margins and limits.
constexpr int RAZOR_DEPTH = 3;              // razoring at remaining depth 3 and below
constexpr int NULL_MIN_DEPTH = 3;           // null move from depth 3 on
constexpr int IID_MIN_DEPTH = 6;            // internal iterative deepening above depth 5
constexpr int LMR_MIN_DISTANCE = 3;         // reductions only three or more plies below the root
constexpr int LMR_MAX_DEPTH = 4;            // ... and at remaining depth 2 to 4
constexpr int NO_MATE_BOUND = MATESCORE - 1;
// A node this close to the end of Hash_Stack and Killers returns its static score.
constexpr int SEARCH_PLY_LIMIT = MAX_PLY - 1;

int16_t alphabeta(int side, int asked_depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                  int null_ok);

// Static score of the side to move, the view every search bound is in.
int16_t static_score(int side, int in_check, int ply);
