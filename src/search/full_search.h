// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's search: principal variation search with null move, late-move reductions
// and pruning, a quiet-move history, and a capture search that skips losing captures. It
// shares the root, the threads, the table and the clock with the classic search.
#pragma once

#include "board/types.h"

// The same contract as the classic alphabeta (search/alphabeta.h): the score of side to move
// at remaining depth, count_nodes 0 for nodes that are not counted, null_ok 0 after a null move.
int16_t full_alphabeta(int side, int depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                       int null_ok);

// A root move's search as the root asks it. A full window is narrowed first to one around the
// score this thread's last such search of the same position found (aspiration), widened on
// each failure.
int16_t full_root_child(int side, int depth, int ply, Move last_move, int16_t alpha, int16_t beta, int count_nodes,
                        int null_ok);

// The capture search: stand pat, captures that do not lose material (static exchange), every
// evasion when in check. The table is read and written at its first ply only (table false
// below): the plies under it are many, their entries worth less than the memory's wait.
int16_t full_quiescence(int side, int ply, Move last_move, int alpha, int beta, int count_nodes, bool table = true);

// The side to move's static score in the full style.
int full_static_score(int side);

// Clears this thread's history, killers and counter moves.
void full_clear_history();
