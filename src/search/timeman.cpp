// SPDX-License-Identifier: GPL-3.0-or-later
// The timekeeper and the time policy: an optimum and a maximum from the clock, and between
// iterations a target the root's behaviour scales; the maximum is the hard stop.
#include "search/timeman.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "search/limits.h"

SearchClock::time_point start;
double elapsed = 0.0;

namespace {

// Between iterations: how the root has behaved so far in this search.
struct PolicyState {
    TimePlan plan{0, 0};
    PolicyWeights weights;
    Move best = 0;
    int held = 0;              // iterations in a row that ended on the same best move
    double instability = 0;    // best-move changes, each worth half as much an iteration later
    int scores[3] = {0, 0, 0};  // of the last three iterations, the last first
    int iterations = 0;
    double last_end = 0, last_length = 0, previous_length = 0;  // seconds
};
PolicyState state;

constexpr int DROP_SCALE_CP = 100;        // a drop of this much (or more) earns the whole extra
constexpr double DROP_EXTRA = 0.6;
constexpr double MIN_OPTIMUM_MS = 1;      // a clock below its reserves still searches this long
constexpr double MIN_GROWTH = 1.5, MAX_GROWTH = 3.0, DEFAULT_GROWTH = 2.0;

// Beyond five pawns the game is decided either way, and mate scores would make any drop look
// huge: the policy reads scores up to this bound.
int bounded(int score) { return std::clamp(score, -500, 500); }

}  // namespace

// ---- the plan ----

double safe_share(int moves) { return std::min(0.7, 0.2 + 1.0 / std::max(1, moves)); }

int moves_planned(double inc_ms, int moves_to_go) {
    if (moves_to_go > 0) return std::min(moves_to_go, MAX_MOVES_PLANNED);
    return inc_ms > 0 ? HORIZON_MOVES : SUDDEN_DEATH_MOVES;
}

TimePlan plan_clock(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share) {
    const int moves = moves_planned(inc_ms, moves_to_go);
    const double inc = std::max(0.0, inc_ms) * inc_share;
    const double usable = std::max(0.0, time_ms - reserve_ms);
    // the clock and the increments still to come, less the latency of every move planned for;
    // a clock short of those reserves still searches a little, slower than latency drains it
    const double pool = time_ms + inc * (moves - 1) - reserve_ms * (moves + 1);
    const double optimum = std::max(pool / moves, std::min(usable / (4.0 * moves), MIN_OPTIMUM_MS));
    const double maximum = std::min(usable * safe_share(moves), MAX_OVER_OPTIMUM * optimum);
    return {std::min(optimum, maximum) / 1000, maximum / 1000};
}

// ---- the policy between iterations ----

void policy_start(TimePlan plan, const PolicyWeights& weights) {
    state = PolicyState{};
    state.plan = plan;
    state.weights = weights;
}

void policy_replan(TimePlan plan) { state.plan = plan; }

bool policy_active() { return state.plan.optimum > 0; }

void policy_iteration_done(Move best, int score, double at) {
    state.instability *= 0.5;
    if (state.iterations > 0 && move_id(best) != move_id(state.best)) {
        state.instability += 1;
        state.held = 0;
    } else if (state.iterations > 0) {
        state.held++;
    }
    state.scores[2] = state.scores[1];
    state.scores[1] = state.scores[0];
    state.scores[0] = bounded(score);
    state.best = best;
    state.iterations++;
    state.previous_length = state.last_length;
    state.last_length = at - state.last_end;
    state.last_end = at;
}

double policy_target() {
    const TimePlan& p = state.plan;
    const PolicyWeights& w = state.weights;
    const double change = std::min(w.max_change, 1 + w.change_weight * state.instability);
    // against the iteration of the same parity, so that the swing between odd and even depths
    // is no drop
    const int drop = state.scores[2] - state.scores[0];
    const double fall = state.iterations >= 3 ? 1 + DROP_EXTRA * std::clamp(drop, 0, DROP_SCALE_CP) / DROP_SCALE_CP : 1;
    const double held = std::max(w.min_held, 1 - w.held_saving * std::max(0, state.held - w.held_from + 1));
    return std::min(p.maximum, p.optimum * change * fall * held);
}

bool policy_may_start_iteration(double at) {
    const double target = policy_target();
    if (at >= target) return false;
    double growth = DEFAULT_GROWTH;
    if (state.previous_length > 0.001) growth = std::clamp(state.last_length / state.previous_length, MIN_GROWTH, MAX_GROWTH);
    return at + state.last_length * growth <= target;
}

// ---- the running search ----

namespace {

double limit = 0;   // seconds after start at which the search ends
double origin = 0;  // seconds after start from which a fixed budget counts (a ponder hit)
double share = 1;   // of every plan, the part this search takes (a weakened level's)
double optimum_scale = 1;  // of every plan's optimum, the part this search aims at (its style's)

// limit on the clock itself, for time_limit_passed
std::atomic<SearchClock::rep> deadline{std::numeric_limits<SearchClock::rep>::max()};

void publish_deadline() {
    // an unlimited budget stays far from the clock's range
    const auto after = std::chrono::duration<double>(std::min(limit, 1e7));
    deadline.store((start + std::chrono::duration_cast<SearchClock::duration>(after)).time_since_epoch().count(),
                   std::memory_order_relaxed);
}

// A ponder hit from the reader, taken up by the search at its next clock test.
std::atomic<bool> hit_pending{false};
std::mutex hit_lock;
SearchClock::time_point hit_time;
TimePlan hit_plan{0, 0};

// Only the clock tests take a hit up: until then the search goes on as it began. True when
// the search is to end at once: the time pondered already went past the target.
bool take_up_hit() {
    std::lock_guard<std::mutex> guard(hit_lock);
    if (!hit_pending.load(std::memory_order_relaxed)) return false;
    hit_pending.store(false, std::memory_order_relaxed);
    if (hit_plan.optimum > 0) {
        origin = 0;
        limit = std::min(hit_plan.maximum * share, search_time_cap);
        policy_replan({std::min(hit_plan.optimum * share * optimum_scale, limit), limit});
        publish_deadline();
        return elapsed >= policy_target();
    }
    // a hit that waited in the queue came before the search started
    origin = std::max(0.0, std::chrono::duration<double>(hit_time - start).count());
    limit = origin + hit_plan.maximum * share;
    publish_deadline();
    return false;
}

}  // namespace

void time_start(double budget, double optimum, double plan_share, double plan_optimum_scale,
                const PolicyWeights& weights) {
    start = SearchClock::now();
    elapsed = 0;
    origin = 0;
    share = plan_share;
    optimum_scale = plan_optimum_scale;
    limit = std::min(budget * share, search_time_cap);
    publish_deadline();
    policy_start({optimum > 0 ? std::min(optimum * share * optimum_scale, limit) : 0.0, limit}, weights);
}

bool may_start_iteration() {
    if (policy_active()) return policy_may_start_iteration(elapsed);
    return limit - origin > 2 * (elapsed - origin);
}

void time_iteration_done(Move best, int score) { policy_iteration_done(best, score, update_elapsed()); }

bool time_must_stop() {
    update_elapsed();
    if (hit_pending.load(std::memory_order_relaxed) && take_up_hit()) return true;
    return elapsed >= limit;
}

bool time_limit_passed() {
    return SearchClock::now().time_since_epoch().count() >= deadline.load(std::memory_order_relaxed);
}

void ponder_hit(SearchClock::time_point now, TimePlan plan) {
    std::lock_guard<std::mutex> guard(hit_lock);
    hit_time = now;
    hit_plan = plan;
    hit_pending.store(true, std::memory_order_relaxed);
}

void time_forget_hit() {
    std::lock_guard<std::mutex> guard(hit_lock);
    hit_pending.store(false, std::memory_order_relaxed);
}
