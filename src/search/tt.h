// The transposition table: one directly mapped slot per index, always replaced.
#pragma once

#include <cstdint>

#include "board/types.h"

constexpr uint8_t FLAG_EXACT = 0;
constexpr uint8_t FLAG_LOWER = 1;
constexpr uint8_t FLAG_UPPER = 255;

/*
 * One 32-byte entry:
 *   hash      full 64-bit key, 0 when empty
 *   bestmove  move identity (low 30 bits), 0 for none
 *   score     value from the side to move's view, mate scores unadjusted
 *   flag      FLAG_EXACT, FLAG_LOWER or FLAG_UPPER (255 when empty)
 *   depth     remaining depth after extension
 */
struct TTEntry {
    uint64_t hash;
    uint64_t bestmove;
    int16_t score;
    uint8_t flag;
    int8_t depth;
    uint8_t reserved[12];
};
static_assert(sizeof(TTEntry) == 32, "the sizing rule counts 32-byte entries");

constexpr int64_t MIN_MEM_MB = 1;
constexpr int64_t MAX_MEM_MB = 65536;

extern TTEntry* TT;
extern int64_t core;

// Entries for a budget: the largest power of two of 32-byte entries that fits.
int64_t tt_entries_for(int64_t mem_mb);
// Half the machine's physical memory: the most a table may take.
int64_t tt_memory_limit_bytes();
void init_tt();
void free_tt();
TTEntry* load_from_tt(uint64_t hash);
// Starts loading the entry of a key that a probe will soon ask for.
inline void prefetch_tt(uint64_t hash) { __builtin_prefetch(&TT[hash & uint64_t(core - 1)]); }
void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth);
