// The clock and result globals shared by the searches and the front end.
#pragma once

#include <atomic>
#include <chrono>

using SearchClock = std::chrono::steady_clock;

extern unsigned char TIMEOUT;
extern SearchClock::time_point start;
extern double elapsed;
extern int best_score;
// Set from another thread to end the running search as a spent budget does.
extern std::atomic<bool> STOP_REQUESTED;
// Set from another thread: the root search starts no further iteration (a budget's soft half).
extern std::atomic<bool> STOP_AFTER_ITERATION;

// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}
