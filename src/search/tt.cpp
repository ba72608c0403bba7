// Sizing, emptying, probing and storing the transposition table.
#include "search/tt.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "frontend/platform.h"
#include "search/limits.h"
#include "search/killers.h"
#include "search/search_state.h"
#include "search/threads.h"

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

void free_tt() {
    std::free(TT);
    TT = nullptr;
    core = 0;
}

namespace {

constexpr uint64_t pack(Move bestmove, int score, int flag, int depth, uint64_t age) {
    return move_id(bestmove) | age << 30 | uint64_t(uint16_t(score)) << 32 | uint64_t(uint8_t(flag)) << 48 |
           uint64_t(uint8_t(depth)) << 56;
}

constexpr TTEntry unpack(uint64_t hash, uint64_t data) {
    return TTEntry{hash, data & MOVE_ID_MASK, int16_t(uint16_t(data >> 32)), uint8_t(data >> 48),
                   int8_t(uint8_t(data >> 56))};
}

constexpr uint64_t EMPTY_DATA = pack(0, 0, FLAG_UPPER, 0, 0);
constexpr TTWord EMPTY_WORD{EMPTY_DATA, EMPTY_DATA};

void clear_entries() {
    // no search runs now: plain stores
    for (int64_t i = 0; i < core; i++) TT[i] = TTSlot{EMPTY_WORD, EMPTY_WORD};
}

thread_local TTEntry probed;
uint64_t age = 0;          // the search's, modulo 4
bool two_entries = false;  // changed only between searches

constexpr int age_of(uint64_t data) { return int(data >> 30 & 3); }
constexpr int depth_of(uint64_t data) { return int8_t(uint8_t(data >> 56)); }

inline uint64_t load(uint64_t& word) { return std::atomic_ref<uint64_t>(word).load(std::memory_order_relaxed); }

inline void store(TTWord& entry, uint64_t hash, uint64_t data) {
    std::atomic_ref<uint64_t>(entry.check).store(hash ^ data, std::memory_order_relaxed);
    std::atomic_ref<uint64_t>(entry.data).store(data, std::memory_order_relaxed);
}

inline bool found(TTWord& entry, uint64_t hash) {
    const uint64_t data = load(entry.data);
    if ((load(entry.check) ^ data) != hash) return false;
    probed = unpack(hash, data);
    return true;
}

}  // namespace

void init_tt() {
    // A failed allocation halves the table; one entry always fits. Memory is overcommitted, so
    // a table beyond what the machine can hold counts as failed before it is asked for: it
    // would "succeed" and then take the machine down while it is cleared.
    int64_t n = tt_entries_for(max_mem_mb);
    while (n > 1 && n * int64_t(sizeof(TTSlot)) > tt_memory_limit_bytes()) n /= 2;
    // the same size again ("new", "setboard", each test position): empty the table in place,
    // sparing the release and the page faults of a fresh allocation
    if (!TT || n != core) {
        free_tt();
        for (; n >= 1; n /= 2) {
            TT = allocate_table(n);
            if (TT) {
                core = n;
                break;
            }
        }
    }
    clear_entries();
    clear_killers_and_counters();
    helpers_forget_tables();
}

void tt_new_search() { age = (age + 1) & 3; }

void tt_use_two_entries(bool two) { two_entries = two; }

TTEntry* load_from_tt(uint64_t hash) {
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    if (found(slot.deep, hash) || (two_entries && found(slot.recent, hash))) return &probed;
    return nullptr;
}

TTEntry tt_slot_entry(int64_t index) {
    const TTWord& entry = TT[index].deep;
    return unpack(entry.check ^ entry.data, entry.data);
}

void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth) {
    if (TIMEOUT) return;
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

int tt_hashfull() {
    const int64_t sample = std::min<int64_t>(core, 1000);
    int64_t used = 0;
    for (int64_t i = 0; i < sample; i++)
        used += load(TT[i].deep.data) != EMPTY_DATA;
    return sample ? int(used * 1000 / sample) : 0;
}
