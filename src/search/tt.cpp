// Sizing, emptying, probing and storing the transposition table.
#include "search/tt.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "frontend/platform.h"
#include "frontend/settings.h"
#include "search/killers.h"
#include "search/search_state.h"

TTEntry* TT = nullptr;
int64_t core = 0;

int64_t tt_entries_for(int64_t mem_mb) {
    mem_mb = std::clamp(mem_mb, MIN_MEM_MB, MAX_MEM_MB);
    uint64_t n = uint64_t(mem_mb << 20) / sizeof(TTEntry);
    return int64_t(std::bit_floor(n));
}

int64_t tt_memory_limit_bytes() {
    // a 32-bit build cannot even count a table beyond half its address space
    const int64_t addressable = SIZE_MAX / 2 < uint64_t(INT64_MAX) ? int64_t(SIZE_MAX / 2) : INT64_MAX;
    const int64_t physical = physical_memory_bytes();
    return physical > 0 ? std::min(physical / 2, addressable) : addressable;
}

namespace {

TTEntry* allocate_table(int64_t entries) {
    return static_cast<TTEntry*>(allocate_large(size_t(entries) * sizeof(TTEntry)));
}

}  // namespace

void free_tt() {
    std::free(TT);
    TT = nullptr;
    core = 0;
}

void init_tt() {
    free_tt();
    // A failed allocation halves the table; one entry always fits. Memory is overcommitted, so
    // a table beyond what the machine can hold counts as failed before it is asked for: it
    // would "succeed" and then take the machine down while it is cleared.
    int64_t n = tt_entries_for(max_mem_mb);
    while (n > 1 && n * int64_t(sizeof(TTEntry)) > tt_memory_limit_bytes()) n /= 2;
    for (; n >= 1; n /= 2) {
        TT = allocate_table(n);
        if (TT) {
            core = n;
            break;
        }
    }
    for (int64_t i = 0; i < core; i++) {
        TT[i].hash = 0;
        TT[i].bestmove = 0;
        TT[i].score = 0;
        TT[i].flag = FLAG_UPPER;
        TT[i].depth = 0;
    }
    clear_killers_and_counters();
}

TTEntry* load_from_tt(uint64_t hash) {
    TTEntry* e = &TT[hash & uint64_t(core - 1)];
    return e->hash == hash ? e : nullptr;
}

void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth) {
    if (TIMEOUT) return;
    TTEntry* e = &TT[hash & uint64_t(core - 1)];
    e->hash = hash;
    e->bestmove = move_id(bestmove);
    e->score = int16_t(score);
    e->flag = uint8_t(flag);
    e->depth = int8_t(depth);
}
