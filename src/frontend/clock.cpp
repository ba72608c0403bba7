// The time budget of one move from a game clock.
#include "frontend/clock.h"

#include <algorithm>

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
