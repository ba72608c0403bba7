// SPDX-License-Identifier: GPL-3.0-or-later
// Sizing, emptying, probing and storing the transposition table.
#include "search/tt.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/memory.h"
#include "platform/relaxed.h"
#include "search/limits.h"
#include "search/killers.h"
#include "search/search_state.h"

TTSlot* TT = nullptr;
int64_t core = 0;

int64_t tt_entries_for(int64_t mem_mb) {
    mem_mb = std::clamp(mem_mb, MIN_MEM_MB, MAX_MEM_MB);
    uint64_t n = uint64_t(mem_mb << 20) / sizeof(TTSlot);
    return int64_t(std::bit_floor(n));
}

int64_t tt_memory_limit_bytes() {
    // a 32-bit build cannot even count a table beyond half its address space
    const int64_t addressable = SIZE_MAX / 2 < uint64_t(INT64_MAX) ? int64_t(SIZE_MAX / 2) : INT64_MAX;
    const int64_t physical = physical_memory_bytes();
    return physical > 0 ? std::min(physical / 2, addressable) : addressable;
}

namespace {

TTSlot* allocate_table(int64_t entries) {
    return static_cast<TTSlot*>(allocate_large(size_t(entries) * sizeof(TTSlot)));
}

}  // namespace

namespace {

// Whether anything was stored since the table was last emptied; set by the first store.
std::atomic<bool> written{false};
std::atomic<uint64_t> generation{0};

}  // namespace

void free_tt() {
    free_large(TT);
    TT = nullptr;
    core = 0;
    written.store(false);
}

namespace {

constexpr uint64_t pack(Move bestmove, int score, int flag, int depth, uint64_t age) {
    return move_id(bestmove) | age << 30 | uint64_t(uint16_t(score)) << 32 | uint64_t(uint8_t(~flag)) << 48 |
           uint64_t(uint8_t(depth)) << 56;
}

constexpr TTEntry unpack(uint64_t hash, uint64_t data) {
    return TTEntry{hash, data & MOVE_ID_MASK, int16_t(uint16_t(data >> 32)), uint8_t(~(data >> 48)),
                   int8_t(uint8_t(data >> 56))};
}

constexpr uint64_t EMPTY_DATA = pack(0, 0, FLAG_UPPER, 0, 0);
static_assert(EMPTY_DATA == 0, "zeroed memory must read as empty entries");
static_assert(unpack(0, EMPTY_DATA).flag == FLAG_UPPER && unpack(0, pack(0, 0, FLAG_LOWER, 0, 0)).flag == FLAG_LOWER);

// Below this much a second thread costs more than it saves.
constexpr int64_t CLEAR_BYTES_PER_THREAD = int64_t(32) << 20;

// No search runs now: plain stores. Each thread takes one contiguous share, so that each
// touches its own pages (and, on a machine of several memory nodes, has them near it). A
// fresh block is already zero: each of its pages is touched once, which maps it in.
void clear_entries(int workers, bool fresh) {
    if (!written.load() && !fresh) return;
    const int64_t bytes = core * int64_t(sizeof(TTSlot));
    const int threads = int(std::clamp<int64_t>(bytes / CLEAR_BYTES_PER_THREAD, 1, std::max(workers, 1)));
    run_in_parallel(threads, [threads, fresh](int i) {
        const int64_t first = core * i / threads, last = core * (i + 1) / threads;
        void* share = static_cast<void*>(TT + first);
        const size_t share_bytes = size_t(last - first) * sizeof(TTSlot);
        if (fresh) make_resident(share, share_bytes);
        else std::memset(share, 0, share_bytes);
    });
    written.store(false);
}

thread_local TTEntry probed;
uint64_t age = 0;          // the search's, modulo 4
bool two_entries = false;  // changed only between searches

constexpr int age_of(uint64_t data) { return int(data >> 30 & 3); }
constexpr int depth_of(uint64_t data) { return int8_t(uint8_t(data >> 56)); }

inline uint64_t load(const uint64_t& word) { return relaxed_load(word); }

inline void store(TTWord& entry, uint64_t hash, uint64_t data) {
    relaxed_store(entry.check, hash ^ data);
    relaxed_store(entry.data, data);
}

inline bool found(TTWord& entry, uint64_t hash) {
    const uint64_t data = load(entry.data);
    if ((load(entry.check) ^ data) != hash) return false;
    probed = unpack(hash, data);
    return true;
}

}  // namespace

void init_tt(int workers) {
    // A failed allocation halves the table; one entry always fits. Memory is overcommitted, so
    // a table beyond what the machine can hold counts as failed before it is asked for: it
    // would "succeed" and then take the machine down as the search fills it.
    int64_t n = tt_entries_for(max_mem_mb);
    while (n > 1 && n * int64_t(sizeof(TTSlot)) > tt_memory_limit_bytes()) n /= 2;
    // the same size again ("new", "setboard", each test position): empty the table in place,
    // sparing the release and the page faults of a fresh allocation
    bool fresh = false;
    if (!TT || n != core) {
        free_tt();
        for (; n >= 1; n /= 2) {
            TT = allocate_table(n);
            if (TT) {
                core = n;
                break;
            }
        }
        fresh = true;
    }
    // the system maps a fresh block's pages in as they are first touched: touched here, on
    // every core, the first search does not pay for them under its clock
    clear_entries(workers, fresh);
    clear_killers_and_counters();
    generation.fetch_add(1);
}

uint64_t tt_generation() { return generation.load(); }

void tt_new_search() { age = (age + 1) & 3; }

void tt_use_two_entries(bool two) { two_entries = two; }

TTEntry* load_from_tt(uint64_t hash) {
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    if (found(slot.deep, hash) || (two_entries && found(slot.recent, hash))) return &probed;
    return nullptr;
}

TTEntry tt_slot_entry(int64_t index) {
    const TTWord& entry = TT[index].deep;
    const uint64_t data = load(entry.data);
    return unpack(load(entry.check) ^ data, data);
}

void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth) {
    if (TIMEOUT) return;
    // read nearly always, written once: the flag's line stays shared between the threads
    if (!written.load(std::memory_order_relaxed)) written.store(true, std::memory_order_relaxed);
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    const uint64_t data = pack(bestmove, score, flag, depth, age);
    if (!two_entries) return store(slot.deep, hash, data);
    // the deep entry yields to its own position, to a result as deep, and to any result of a
    // later search; what it held then moves to the recent entry
    const uint64_t held = load(slot.deep.data), held_key = load(slot.deep.check) ^ held;
    if (held_key == hash || depth >= depth_of(held) || age_of(held) != int(age)) {
        if (held_key != hash && held != EMPTY_DATA) store(slot.recent, held_key, held);
        store(slot.deep, hash, data);
    } else {
        store(slot.recent, hash, data);
    }
}

void save_shallow_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth) {
    if (TIMEOUT) return;
    if (!written.load(std::memory_order_relaxed)) written.store(true, std::memory_order_relaxed);
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    const uint64_t data = pack(bestmove, score, flag, depth, age);
    auto yields = [&](const TTWord& entry) {
        const uint64_t held = load(entry.data);
        return held == EMPTY_DATA || depth_of(held) <= depth || age_of(held) != int(age);
    };
    if (yields(slot.deep)) store(slot.deep, hash, data);
    else if (two_entries && yields(slot.recent)) store(slot.recent, hash, data);
}

int tt_hashfull() {
    const int64_t sample = std::min<int64_t>(core, 1000);
    int64_t used = 0;
    for (int64_t i = 0; i < sample; i++)
        used += load(TT[i].deep.data) != EMPTY_DATA;
    return sample ? int(used * 1000 / sample) : 0;
}
