// SPDX-License-Identifier: GPL-3.0-or-later
// Bounding a requested table size.
#include "frontend/table_size.h"

#include <algorithm>

#include "search/tt.h"

int64_t machine_table_limit_mb() { return std::max(MIN_MEM_MB, tt_memory_limit_bytes() >> 20); }

TableSize table_size_for(int64_t requested_mb) {
    if (requested_mb < MIN_MEM_MB) return {MIN_MEM_MB, SizeLimit::Minimum};
    const int64_t machine = machine_table_limit_mb();
    // the tighter bound is the one to name
    if (requested_mb > std::min(machine, MAX_MEM_MB))
        return machine < MAX_MEM_MB ? TableSize{machine, SizeLimit::Machine} : TableSize{MAX_MEM_MB, SizeLimit::Maximum};
    return {requested_mb, SizeLimit::None};
}

int64_t table_mb_in_use() { return core * int64_t(sizeof(TTSlot)) >> 20; }
