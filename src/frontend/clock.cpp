// The time plan of one move from a game clock.
#include "frontend/clock.h"

#include <algorithm>

int xboard_moves_to_go(int mps, int moves_made) {
    if (mps <= 0) return 0;  // sudden death or increments: the plan's own horizon
    return mps - std::max(0, moves_made) % mps;
}

TimePlan xboard_time_plan(double clock_cs, double inc_seconds, int mps, int moves_made) {
    return plan_clock(clock_cs * 10, inc_seconds * 1000, xboard_moves_to_go(mps, moves_made), LATENCY_RESERVE_MS,
                      XBOARD_INC_SHARE);
}
