// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard clock: "level", "time", "otim" and "st", and the plan each search makes from them.
#include "frontend/xboard/xboard_clock.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/game/game_record.h"
#include "frontend/number_text.h"
#include "frontend/settings.h"
#include "frontend/text.h"
#include "frontend/xboard/xboard_reply.h"
#include "search/limits.h"
#include "search/timeman.h"

double max_time_per_move = DEFAULT_TIME_PER_MOVE;
double clock_optimum = 0;
double level_time_per_move = 0.0;
int max_moves = 0;
double time_left_computer = 0.0;
double time_left_opponent = 0.0;

namespace {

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

Next cmd_time(const char* line, const char* args) {
    if (!read_decimal(args, time_left_computer)) return refuse_argument(line);
    if (fixed_time_per_move) return Next::Continue;
    clock_known = true;
    use(time_plan(time_left_computer, increment_seconds, max_moves, game_ply()));
    return Next::Continue;
}

Next cmd_otim(const char* line, const char* args) {
    if (!read_decimal(args, time_left_opponent)) return refuse_argument(line);
    return Next::Continue;
}

namespace {

// An integer field of "level": C's "%i" bases; beyond an int, the nearest bound.
bool level_integer(std::string_view text, int& value) {
    const NumberText n = read_integer(text, 0);
    if (!n.found || !n.whole) return false;
    value = int(std::clamp<int64_t>(n.value, INT_MIN, INT_MAX));
    return true;
}

}  // namespace

// "level MPS BASE [INC]": BASE is minutes or minutes:seconds, both decimal (xboard writes
// %d:%02d, so "08" is eight). Every field is read before any is taken.
Next cmd_level(const char* line, const char* args) {
    const std::vector<std::string> w = split_words(args);
    int moves = 0, minutes = 0, seconds = 0;
    double inc = 0;
    if (w.size() < 2 || w.size() > 3 || !level_integer(w[0], moves)) return refuse_argument(line);
    const size_t colon = w[1].find(':');
    const NumberText m = read_integer(std::string_view(w[1]).substr(0, colon), 10);
    if (!m.found || !m.whole) return refuse_argument(line);
    minutes = int(std::clamp<int64_t>(m.value, INT_MIN, INT_MAX));
    if (colon != std::string::npos) {
        const NumberText sec = read_integer(std::string_view(w[1]).substr(colon + 1), 10);
        if (!sec.found || !sec.whole) return refuse_argument(line);
        seconds = int(std::clamp<int64_t>(sec.value, INT_MIN, INT_MAX));
    }
    if (w.size() == 3 && !read_decimal(w[2], inc)) return refuse_argument(line);
    max_moves = std::max(moves, 0);  // no move count: the whole game is one control
    time_minutes = minutes;
    time_seconds = seconds;
    increment_seconds = std::max(inc, 0.0);
    fixed_time_per_move = false;
    clock_known = false;
    level_time_per_move = use(level_plan(time_minutes, time_seconds, increment_seconds, max_moves));
    return Next::Continue;
}

Next cmd_st(const char* line, const char* args) {
    double seconds;
    if (!read_decimal(args, seconds) || seconds < 0) return refuse_argument(line);
    use({0, seconds});
    fixed_time_per_move = true;
    return Next::Continue;
}
