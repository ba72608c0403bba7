// The protocols' shared settings and the request they make.
#include "frontend/settings.h"

#include "search/strength.h"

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
    limits.strength_elo = strength_limited ? strength_elo : 0;
    limits.style = search_style;
    return limits;
}
