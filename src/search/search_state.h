// The clock and result globals shared by the searches and the front end.
#pragma once

#include <chrono>

using SearchClock = std::chrono::steady_clock;

extern unsigned char TIMEOUT;
extern SearchClock::time_point start;
extern double elapsed;
extern int best_score;

// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}
