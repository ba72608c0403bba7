// Root search requests and reports.
#include "search/root_limits.h"

int search_multipv = 1;
Move SEARCH_MOVES[MAX_MOVES];
int search_moves_count = 0;
double budget_origin = 0.0;
bool (*stop_filter)() = nullptr;
thread_local int SELDEPTH = 0;
