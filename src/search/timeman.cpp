// The timekeeper. The policy of today: a budget from the clock shared over the moves to come,
// a new iteration only while more than half of the budget is left, the end at all of it.
#include "search/timeman.h"

#include <algorithm>
#include <mutex>

#include "search/limits.h"

SearchClock::time_point start;
double elapsed = 0.0;

// ---- the plan ----

double clock_budget(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share) {
    const double usable = std::max(0.0, time_ms - reserve_ms);
    const double planned = usable / std::max(1, moves_to_go) + inc_share * std::max(0.0, inc_ms);
    return std::min(planned, usable * MAX_SHARE) / 1000;
}

int xboard_moves_to_go(int mps, int moves_made) {
    if (mps <= 0) return HORIZON_MOVES;  // sudden death or increments: a horizon that never counts down
    return mps - std::max(0, moves_made) % mps;
}

double xboard_time_budget(double clock_cs, double inc_seconds, int mps, int moves_made) {
    const int moves_to_go = xboard_moves_to_go(mps, moves_made);
    // every move still to come in the plan costs its latency too, so the clock keeps that back
    const double reserve_ms = LATENCY_RESERVE_MS * (moves_to_go + 1);
    return clock_budget(clock_cs * 10, inc_seconds * 1000, moves_to_go, reserve_ms, XBOARD_INC_SHARE);
}

double uci_time_budget(double time_ms, double inc_ms, int moves_to_go) {
    const int mtg = moves_to_go > 0 ? moves_to_go : HORIZON_MOVES;
    return clock_budget(time_ms, inc_ms, mtg, LATENCY_RESERVE_MS, 1.0);
}

// ---- the running search ----

namespace {

double limit = 0;   // seconds after start at which the search ends
double origin = 0;  // seconds after start from which the budget counts (a ponder hit)

// A ponder hit from the reader, taken up by the search at its next clock test.
std::atomic<bool> hit_pending{false};
std::mutex hit_lock;
SearchClock::time_point hit_time;
double hit_budget = 0;

// Only the clock tests take a hit up: until then the search goes on as it began.
void take_up_hit() {
    std::lock_guard<std::mutex> guard(hit_lock);
    if (!hit_pending.load(std::memory_order_relaxed)) return;
    hit_pending.store(false, std::memory_order_relaxed);
    // a hit that waited in the queue came before the search started
    origin = std::max(0.0, std::chrono::duration<double>(hit_time - start).count());
    limit = origin + hit_budget;
}

}  // namespace

void time_start(double budget) {
    start = SearchClock::now();
    elapsed = 0;
    origin = 0;
    limit = std::min(budget, search_time_cap);
}

bool may_start_iteration() {
    return limit - origin > 2 * (elapsed - origin);
}

bool time_must_stop() {
    if (hit_pending.load(std::memory_order_relaxed)) take_up_hit();
    return update_elapsed() >= limit;
}

void ponder_hit(SearchClock::time_point now, double budget) {
    std::lock_guard<std::mutex> guard(hit_lock);
    hit_time = now;
    hit_budget = budget;
    hit_pending.store(true, std::memory_order_relaxed);
}

void time_forget_hit() {
    std::lock_guard<std::mutex> guard(hit_lock);
    hit_pending.store(false, std::memory_order_relaxed);
}
