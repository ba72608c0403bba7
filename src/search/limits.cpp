// The settings' start values and the record of the running search.
#include "search/limits.h"

#include <climits>
#include <limits>

#include "search/strength.h"

// Keeps the settings and picks the limits a search obeys: the innermost scope's record, or one
// built from the settings without a scope.
int max_depth = DEFAULT_MAX_DEPTH;
int max_mem_mb = DEFAULT_MAX_MEM_MB;
int max_cores = 1;
double max_time_per_move = DEFAULT_TIME_PER_MOVE;
double clock_optimum = 0;
double clock_optimum_for = -1;
bool own_book = true;
int search_multipv = 1;
bool strength_limited = false;
int strength_elo = STRENGTH_MAX_ELO;
int search_depth_cap = INT_MAX;
double search_time_cap = std::numeric_limits<double>::infinity();
std::atomic<bool> STOP_REQUESTED{false};

namespace {

const SearchLimits* active = nullptr;  // the innermost scope's
SearchLimits standing;                 // search_limits() without a scope

}  // namespace

SearchLimits standing_limits() {
    SearchLimits limits;
    limits.budget = max_time_per_move;
    // The optimum holds only while its maximum is still the budget: after set_clock_plan(2, 8), a
    // max_time_per_move of 5 gives 0.
    limits.optimum = clock_optimum_for == max_time_per_move ? clock_optimum : 0;
    limits.own_book = own_book;
    limits.multipv = search_multipv;
    limits.strength_elo = strength_limited ? strength_elo : 0;
    return limits;
}

const SearchLimits& search_limits() {
    if (active) return *active;
    // Refilled on each call without a scope, so references returned earlier change too.
    standing = standing_limits();
    return standing;
}

// active points into this object, so nested scopes must end in reverse order.
LimitsScope::LimitsScope(const SearchLimits& limits) : limits_(limits), previous_(active) { active = &limits_; }

LimitsScope::~LimitsScope() { active = previous_; }
