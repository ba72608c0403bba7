// SPDX-License-Identifier: GPL-3.0-or-later
// The size a requested transposition table gets ("memory", "Hash"): the request within the
// documented bounds and within what this machine can give.
#pragma once

#include <cstdint>

enum class SizeLimit {
    None,     // taken as asked
    Minimum,  // raised to MIN_MEM_MB
    Maximum,  // lowered to MAX_MEM_MB
    Machine,  // lowered to machine_table_limit_mb()
};

struct TableSize {
    int64_t mb;
    SizeLimit limit;
};

// The most megabytes a table may take here: half the physical memory (see tt_memory_limit_bytes),
// at least MIN_MEM_MB.
int64_t machine_table_limit_mb();
TableSize table_size_for(int64_t requested_mb);
// Megabytes the table now takes (a power of two of entries: at most what was asked).
int64_t table_mb_in_use();
