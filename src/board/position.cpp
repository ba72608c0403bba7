// SPDX-License-Identifier: GPL-3.0-or-later
// The global position record, the game record and the node counter.
#include "board/types.h"

thread_local Bitboard BOARD[BOARD_WORDS];
thread_local uint64_t BINDEX[64];
int SOM;
thread_local int PLY;
thread_local uint64_t Hash_Stack[MAX_PLY];
thread_local uint64_t NODECOUNT;
