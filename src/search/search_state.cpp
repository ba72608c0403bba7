// Search clock and result globals.
#include "search/search_state.h"

thread_local unsigned char TIMEOUT = 0;
SearchClock::time_point start;
double elapsed = 0.0;
int best_score = 0;
std::atomic<bool> STOP_REQUESTED{false};
