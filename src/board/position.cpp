// SPDX-License-Identifier: GPL-3.0-or-later
// The global position record, the game record and the node counter.
#include "board/types.h"

constinit thread_local Bitboard BOARD[BOARD_WORDS];
constinit thread_local uint64_t BINDEX[64];
int SOM;
constinit thread_local int PLY;
constinit thread_local uint64_t Hash_Stack[MAX_PLY];
constinit thread_local uint64_t NODECOUNT;
