// SPDX-License-Identifier: GPL-3.0-or-later
// The protocols' shared settings and the request they make.
#include "frontend/settings.h"

#include "frontend/game/game_record.h"
#include "search/strength.h"

// Holds the option values that persist between searches and copies them into a fresh request, so
// changing an option later leaves a request already built as it was.
int max_depth = DEFAULT_MAX_DEPTH;
int max_cores = 1;
bool own_book = true;
int search_multipv = 1;
bool strength_limited = false;
int strength_elo = STRENGTH_MAX_ELO;
Style search_style = Style::Classic;

SearchLimits limits_from_settings() {
    SearchLimits limits;
    limits.depth = max_depth;
    limits.own_book = own_book;
    limits.multipv = search_multipv;
    // The stored level counts only while the limit is on; otherwise the request carries 0.
    limits.strength_elo = strength_limited ? strength_elo : 0;
    limits.halfmove_clock = HALFMOVE_CLOCK;
    limits.style = search_style;
    return limits;
}
