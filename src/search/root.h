// Iterative deepening at the root, the book and the time rules.
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/report.h"

constexpr int BOOK_PLY_LIMIT = 32;

Move rootsearch(int side, int depth_limit, Move last_move);

// Whether the last rootsearch answered from the opening book.
extern bool from_book;

// The depth (0: none) and score of the last root search's last completed iteration, whose
// line is root_pv().
int root_completed_depth();
int root_completed_score();
// Reports the last completed iteration's line again (its first MultiPV line) as the Final
// report, with the time and nodes of now; nothing when no iteration completed.
void report_completed_line();
