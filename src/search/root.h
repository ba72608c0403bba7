// SPDX-License-Identifier: GPL-3.0-or-later
// Iterative deepening at the root, the book and the time rules.
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/report.h"
#include "search/result.h"

constexpr int BOOK_PLY_LIMIT = 32;

// The root search of side in the current position, last_move the move that led to it: the
// book first, then iterative deepening under limits. It reports its lines as it goes
// (search/report.h) and returns what it chose.
SearchResult search_root(int side, Move last_move, const SearchLimits& limits);
// The same, leaving the result's score in best_score.
SearchResult rootsearch(int side, Move last_move, const SearchLimits& limits);
