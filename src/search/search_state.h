// The clock and result globals shared by the searches and the front end.
#pragma once

#include <atomic>
#include <chrono>

using SearchClock = std::chrono::steady_clock;

// each search thread has its own; a helper's is set when the main thread ends the search
extern thread_local unsigned char TIMEOUT;
extern SearchClock::time_point start;
extern double elapsed;
extern int best_score;
// Set from another thread to end the running search as a spent budget does.
extern std::atomic<bool> STOP_REQUESTED;

// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}
