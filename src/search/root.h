// Iterative deepening at the root, the book and the time rules.
#pragma once

#include "board/types.h"

constexpr int BOOK_PLY_LIMIT = 32;

Move rootsearch(int side, int depth_limit, Move last_move);
