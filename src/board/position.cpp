// The global position record, the game record and the node counter.
#include "board/types.h"

Bitboard BOARD[BOARD_WORDS];
uint64_t BINDEX[64];
int SOM;
int PLY;
uint64_t Hash_Stack[MAX_PLY];
uint64_t NODECOUNT;
