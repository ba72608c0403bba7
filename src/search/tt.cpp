// Sizing, emptying, probing and storing the transposition table.
#include "search/tt.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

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

void free_tt() {
    std::free(TT);
    TT = nullptr;
    core = 0;
}

void init_tt() {
    free_tt();
    // a failed allocation halves the table; one entry always fits
    for (int64_t n = tt_entries_for(max_mem_mb); n >= 1; n /= 2) {
        TT = static_cast<TTEntry*>(std::malloc(size_t(n) * sizeof(TTEntry)));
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
