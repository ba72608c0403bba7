// Sizing, emptying, probing and storing the transposition table.
#include "search/tt.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "frontend/platform.h"
#include "frontend/settings.h"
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

constexpr uint64_t pack(Move bestmove, int score, int flag, int depth) {
    return move_id(bestmove) | uint64_t(uint16_t(score)) << 32 | uint64_t(uint8_t(flag)) << 48 |
           uint64_t(uint8_t(depth)) << 56;
}

constexpr TTEntry unpack(uint64_t hash, uint64_t data) {
    return TTEntry{hash, data & MOVE_ID_MASK, int16_t(uint16_t(data >> 32)), uint8_t(data >> 48),
                   int8_t(uint8_t(data >> 56))};
}

constexpr uint64_t EMPTY_DATA = pack(0, 0, FLAG_UPPER, 0);

void clear_entries() {
    // no search runs now: plain stores
    for (int64_t i = 0; i < core; i++) TT[i] = TTSlot{EMPTY_DATA, EMPTY_DATA, {0, 0}};
}

thread_local TTEntry probed;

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

TTEntry* load_from_tt(uint64_t hash) {
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    const uint64_t data = std::atomic_ref<uint64_t>(slot.data).load(std::memory_order_relaxed);
    const uint64_t check = std::atomic_ref<uint64_t>(slot.check).load(std::memory_order_relaxed);
    if ((check ^ data) != hash) return nullptr;
    probed = unpack(hash, data);
    return &probed;
}

TTEntry tt_slot_entry(int64_t index) {
    const TTSlot& slot = TT[index];
    return unpack(slot.check ^ slot.data, slot.data);
}

void save_to_tt(uint64_t hash, Move bestmove, int score, int flag, int depth) {
    if (TIMEOUT) return;
    TTSlot& slot = TT[hash & uint64_t(core - 1)];
    const uint64_t data = pack(bestmove, score, flag, depth);
    std::atomic_ref<uint64_t>(slot.check).store(hash ^ data, std::memory_order_relaxed);
    std::atomic_ref<uint64_t>(slot.data).store(data, std::memory_order_relaxed);
}

int tt_hashfull() {
    const int64_t sample = std::min<int64_t>(core, 1000);
    int64_t used = 0;
    for (int64_t i = 0; i < sample; i++)
        used += std::atomic_ref<uint64_t>(TT[i].data).load(std::memory_order_relaxed) != EMPTY_DATA;
    return sample ? int(used * 1000 / sample) : 0;
}
