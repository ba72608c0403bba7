// Principal-variation storage.
#include "search/pv.h"

// Stores each thread's lines; the extra row lets pv_update read dist + 1.
thread_local Move PV_TABLE[PV_MAX + 1][PV_MAX];
thread_local int PV_LENGTH[PV_MAX + 1];
int HALFMOVE_CLOCK = 0;
