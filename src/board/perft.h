// Counting the leaves of the legal move tree.
#pragma once

#include "board/types.h"

void perft(int side, int depth, Move last_move);
