// The search's globals and every search thread's own state.
#include "search/search_state.h"

#include <limits>

int best_score = 0;
uint64_t search_node_limit = std::numeric_limits<uint64_t>::max();

thread_local unsigned char TIMEOUT = 0;
thread_local uint64_t search_visits = 0;
thread_local int SELDEPTH = 0;
thread_local int CURRENT_ITERATION = 0;
thread_local bool OVERTAKEN = false;
std::atomic<int> DEEPEST_FINISHED{0};
