// The xboard clock: "level", "time", "otim" and "st", and the plan each search makes from them.
#include "frontend/xboard/xboard_clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/game/game_record.h"
#include "frontend/settings.h"
#include "search/limits.h"
#include "search/timeman.h"

double max_time_per_move = DEFAULT_TIME_PER_MOVE;
double clock_optimum = 0;
double level_time_per_move = 0.0;
int max_moves = 0;
double time_left_computer = 0.0;
double time_left_opponent = 0.0;

namespace {

constexpr int TIME_STRING_SIZE = 128;  // 127 characters and the terminator

char time_string[TIME_STRING_SIZE];
int time_minutes = 0;
int time_seconds = 0;
double increment_seconds = 0;  // INC of the last "level"
// Set by "st": the budget is that many seconds and "time" leaves it alone until "level".
bool fixed_time_per_move = false;
// A "time" has given the clock since the last "level": each search plans from it.
bool clock_known = false;

}  // namespace

namespace {

// The plan becomes the budget: max_time_per_move is its maximum.
double use(TimePlan plan) {
    clock_optimum = plan.optimum;
    max_time_per_move = plan.maximum;
    return plan.maximum;
}

}  // namespace

// The plan for a search about to start, from the last clock the front end gave. Half the
// game's plies is the number of moves the side to move has made since the set-up.
void plan_from_clock() {
    if (clock_known && !fixed_time_per_move)
        use(xboard_time_plan(time_left_computer, increment_seconds, max_moves, game_ply() / 2));
}

int xboard_moves_to_go(int mps, int moves_made) {
    if (mps <= 0) return 0;  // sudden death or increments: the plan's own horizon
    return mps - std::max(0, moves_made) % mps;
}

TimePlan xboard_time_plan(double clock_cs, double inc_seconds, int mps, int moves_made) {
    return plan_clock(clock_cs * 10, inc_seconds * 1000, xboard_moves_to_go(mps, moves_made), LATENCY_RESERVE_MS,
                      XBOARD_INC_SHARE);
}

SearchLimits xboard_limits() {
    SearchLimits limits = limits_from_settings();
    limits.budget = max_time_per_move;
    limits.optimum = clock_optimum;
    return limits;
}

TimePlan level_plan(int minutes, int seconds, double inc_seconds, int moves_per_control) {
    // 64-bit so no control can overflow; a negative part counts as none
    const int64_t base_seconds = std::max<int64_t>(0, int64_t(minutes) * 60 + seconds);
    return xboard_time_plan(double(base_seconds) * 100, inc_seconds, moves_per_control, 0);
}

TimePlan time_plan(double time_left_cs, double inc_seconds, int moves_per_control, int ply) {
    // "time" comes before the opponent's move that the engine then answers: (ply + 1) / 2 moves
    // of the engine's own are made by the time it searches
    return xboard_time_plan(time_left_cs, inc_seconds, moves_per_control, (ply + 1) / 2);
}

TimePlan plan_for_clock(double time_left_cs, double otherwise) {
    if (fixed_time_per_move || (time_left_cs < 0 && !clock_known)) return {0, otherwise};
    if (time_left_cs < 0) time_left_cs = time_left_computer;
    return xboard_time_plan(time_left_cs, increment_seconds, max_moves, game_ply() / 2);
}

Next cmd_time(const char*, const char* args) {
    std::sscanf(args, "%lf", &time_left_computer);
    if (fixed_time_per_move) return Next::Continue;
    clock_known = true;
    use(time_plan(time_left_computer, increment_seconds, max_moves, game_ply()));
    return Next::Continue;
}

Next cmd_otim(const char*, const char* args) {
    std::sscanf(args, "%lf", &time_left_opponent);
    return Next::Continue;
}

Next cmd_level(const char*, const char* args) {
    char format[32];
    std::snprintf(format, sizeof format, "%%d %%%ds %%lf", TIME_STRING_SIZE - 1);
    std::sscanf(args, format, &max_moves, time_string, &increment_seconds);
    // xboard writes BASE as %d:%02d, so both parts are decimal ("08" is eight)
    if (std::strchr(time_string, ':')) {
        std::sscanf(time_string, "%d:%d", &time_minutes, &time_seconds);
    } else {
        std::sscanf(time_string, "%d", &time_minutes);
        time_seconds = 0;
    }
    if (max_moves < 0) max_moves = 0;  // no move count: the whole game is one control
    if (!(increment_seconds >= 0)) increment_seconds = 0;
    fixed_time_per_move = false;
    clock_known = false;
    level_time_per_move = use(level_plan(time_minutes, time_seconds, increment_seconds, max_moves));
    return Next::Continue;
}

Next cmd_st(const char*, const char* args) {
    double seconds;
    if (std::sscanf(args, "%lf", &seconds) != 1 || !(seconds >= 0)) return Next::Continue;
    use({0, seconds});
    fixed_time_per_move = true;
    return Next::Continue;
}
