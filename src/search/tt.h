// SPDX-License-Identifier: GPL-3.0-or-later
// The transposition table: one directly mapped slot per index. One search thread keeps one
// entry a slot, always replaced; several threads keep two, so that their deep results survive
// each other's shallow ones.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "platform/memory.h"
#include "platform/prefetch.h"
#include "platform/threads.h"

constexpr uint8_t FLAG_EXACT = 0;
constexpr uint8_t FLAG_LOWER = 1;
constexpr uint8_t FLAG_UPPER = 255;

/*
 * An entry as a probe sees it:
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
};

/*
 * One entry of the table. The search threads share it without locks: data packs the move
 * (bits 0-29), the search's age (30-31), score (32-47), flag (48-55) and depth (56-63); check
 * is the key XOR data. Each word is written and read whole, and a probe accepts an entry only
 * when check XOR data gives its key, so half of one store and half of another never pass for
 * an entry. The flag is kept inverted, so that the empty entry (key 0, FLAG_UPPER, the rest 0)
 * is all zero bits: the zeroed memory of a fresh allocation is an empty table.
 */
struct TTWord {
    uint64_t check;
    uint64_t data;
};

/*
 * One 32-byte slot: the entry a single thread uses, and beside it, while several threads
 * search, a second. Then the first keeps the deeper result (or the newer search's) and the
 * second takes whatever the first refused.
 */
struct TTSlot {
    TTWord deep;
    TTWord recent;
};
static_assert(sizeof(TTSlot) == 32, "the sizing rule counts 32-byte entries");

constexpr int64_t MIN_MEM_MB = 1;
constexpr int64_t MAX_MEM_MB = LARGEST_TABLE_MB;

extern TTSlot* TT;
extern int64_t core;

// Entries for a budget: the largest power of two of 32-byte entries that fits.
int64_t tt_entries_for(int64_t mem_mb);
// Half the machine's physical memory: the most a table may take.
int64_t tt_memory_limit_bytes();
// Sizes the table from max_mem_mb and empties it, the clearing spread over `workers` threads,
// and clears the calling thread's killers and counter moves (the helpers' follow tt_generation).
// A fresh allocation is written through once, so that all of it is resident when init_tt
// returns; a table nothing was stored in since it was emptied is not cleared again.
// init_tt and free_tt only while no search thread runs: the helpers of the last search may
// still store after its answer, so whoever calls these joins them first.
void init_tt(int workers = hardware_threads());
// Raised by every init_tt: a search thread that sees it change clears its own killers and
// counter moves.
uint64_t tt_generation();
// Called at the start of every search: entries of earlier searches may be replaced first.
void tt_new_search();
// Two entries a slot from now on, or one (set with the number of search threads).
void tt_use_two_entries(bool two);
void free_tt();
// The entry of a key, or null; the entry is the calling thread's copy, good until its next probe.
TTEntry* load_from_tt(uint64_t hash);
// The entry in slot index, whatever its key (for checks of the table itself).
TTEntry tt_slot_entry(int64_t index);
// Starts loading the entry of a key that a probe will soon ask for.
inline void prefetch_tt(uint64_t hash) { prefetch(&TT[hash & uint64_t(core - 1)]); }
void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth);
// A capture search's result (depth 0 or less): it takes an entry only where that holds nothing
// of this search deeper than itself, so that it never displaces a full-width result.
void save_shallow_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth);
// Per mille of the table in use, from its first thousand entries.
int tt_hashfull();
