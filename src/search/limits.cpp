// SPDX-License-Identifier: GPL-3.0-or-later
// The harness bounds, the table's size and the stop flag.
#include "search/limits.h"

#include <climits>
#include <limits>

int max_mem_mb = DEFAULT_MAX_MEM_MB;
int search_depth_cap = INT_MAX;
double search_time_cap = std::numeric_limits<double>::infinity();
std::atomic<bool> STOP_REQUESTED{false};
