// Search clock and result globals.
#include "search/search_state.h"

#include <limits>

thread_local unsigned char TIMEOUT = 0;
SearchClock::time_point start;
double elapsed = 0.0;
int best_score = 0;
std::atomic<bool> STOP_REQUESTED{false};
std::atomic<bool> STOP_AFTER_ITERATION{false};
uint64_t search_node_limit = std::numeric_limits<uint64_t>::max();
int search_mate_moves = 0;
thread_local uint64_t search_visits = 0;
std::atomic<int> DEEPEST_FINISHED{0};
thread_local int CURRENT_ITERATION = 0;
thread_local bool OVERTAKEN = false;
