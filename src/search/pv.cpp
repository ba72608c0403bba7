// Principal-variation storage.
#include "search/pv.h"

Move PV_TABLE[PV_MAX + 1][PV_MAX];
int PV_LENGTH[PV_MAX + 1];
