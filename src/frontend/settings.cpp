// Start values of the settings.
#include "frontend/settings.h"

#include <climits>
#include <limits>

// Gives the settings their starting values; the two search caps begin at INT_MAX and infinity, so
// neither shortens a search.
int max_depth = DEFAULT_MAX_DEPTH;
int max_mem_mb = DEFAULT_MAX_MEM_MB;
int max_cores = 1;
double max_time_per_move = DEFAULT_TIME_PER_MOVE;
int max_moves = 0;
double time_left_computer = 0.0;
double time_left_opponent = 0.0;
bool own_book = true;
int search_depth_cap = INT_MAX;
double search_time_cap = std::numeric_limits<double>::infinity();
