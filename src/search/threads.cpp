// SPDX-License-Identifier: GPL-3.0-or-later
// The helper pool: threads started by "cores" / "Threads" and kept for the run; each search
// only wakes them.
#include "search/threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "board/castling.h"
#include "platform/threads.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/timeman.h"
#include "search/tt.h"

namespace {

// Deep lines recurse far: the same room as the command loop's thread.
constexpr size_t HELPER_STACK_BYTES = size_t(256) << 20;

struct alignas(64) HelperSlot {
    LargeStackThread* thread = nullptr;
    std::atomic<uint64_t> nodes{0};
    int index = 0;
    uint64_t first_job = 0;  // the job number when it was started: it waits for the next
};

// What one search hands to the helpers.
struct Job {
    Bitboard board[BOARD_WORDS];
    uint64_t bindex[64];
    uint64_t hash_stack[MAX_PLY];
    CastlingLayout castling;
    int side = WHITE, depth_limit = 0, ply = 0;
    Move last_move = 0;
};

std::mutex pool_lock;
std::condition_variable pool_changed;
std::vector<HelperSlot*> helpers;
Job job;
uint64_t job_number = 0;     // raised for every search
int running = 0;             // helpers still searching the current job
bool counting = false;       // the helpers' nodes of the last job are not yet in NODECOUNT
bool quitting = false;       // helpers numbered above keep end
int keep = 0;
// how many threads search each iteration now, and the main thread's
std::atomic<int> searchers[MAX_PLY];
std::atomic<int> main_iteration{0};
std::mutex result_lock;
HelperResult deepest;
thread_local HelperSlot* own_slot = nullptr;

void helper_main(void* arg) {
    HelperSlot* slot = static_cast<HelperSlot*>(arg);
    SEARCH_HELPER = true;
    own_slot = slot;
    uint64_t seen = slot->first_job, generation = ~uint64_t(0);
    for (;;) {
        Job mine;
        {
            std::unique_lock<std::mutex> guard(pool_lock);
            pool_changed.wait(guard, [&] { return (quitting && slot->index > keep) || job_number != seen; });
            if (quitting && slot->index > keep) return;
            seen = job_number;
            std::memcpy(BOARD, job.board, sizeof BOARD);
            std::memcpy(BINDEX, job.bindex, sizeof BINDEX);
            std::memcpy(Hash_Stack, job.hash_stack, sizeof Hash_Stack);
            CASTLING = job.castling;
            PLY = job.ply;
            mine.side = job.side;
            mine.depth_limit = job.depth_limit;
            mine.last_move = job.last_move;
        }
        // the table was emptied since this helper's last search: its move-ordering tables go too
        const uint64_t g = tt_generation();
        if (g != generation) {
            clear_killers_and_counters();
            generation = g;
        }
        NODECOUNT = 0;
        TIMEOUT = 0;
        helper_rootsearch(mine.side, mine.depth_limit, mine.last_move, slot->index);
        slot->nodes.store(NODECOUNT, std::memory_order_relaxed);
        std::lock_guard<std::mutex> guard(pool_lock);
        if (--running == 0) pool_changed.notify_all();
    }
}

bool start_thread(HelperSlot* slot) {
    slot->thread = start_large_stack_thread(helper_main, slot, HELPER_STACK_BYTES);
    return slot->thread != nullptr;
}

// Ends the helpers from index n on (called with no search running).
void shrink_to(size_t n) {
    if (helpers.size() <= n) return;
    {
        std::lock_guard<std::mutex> guard(pool_lock);
        quitting = true;
        keep = int(n);
    }
    pool_changed.notify_all();
    for (size_t i = n; i < helpers.size(); i++) {
        join_large_stack_thread(helpers[i]->thread);
        delete helpers[i];
    }
    std::lock_guard<std::mutex> guard(pool_lock);
    helpers.resize(n);
    quitting = false;
}

}  // namespace

void set_search_threads(int n) {
    join_helpers();
    n = n < 1 ? 1 : n > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : n;
    const size_t want = size_t(n - 1);
    shrink_to(want);
    while (helpers.size() < want) {
        HelperSlot* slot = new HelperSlot;
        slot->index = int(helpers.size()) + 1;
        slot->first_job = job_number;  // only this thread changes it
        // a thread the system refuses leaves the pool smaller
        if (!start_thread(slot)) {
            delete slot;
            break;
        }
        std::lock_guard<std::mutex> guard(pool_lock);
        helpers.push_back(slot);
    }
    tt_use_two_entries(!helpers.empty());
}

int search_threads() { return int(helpers.size()) + 1; }

void end_search_threads() {
    join_helpers();
    shrink_to(0);
}

void start_helpers(int side, int depth_limit, Move last_move, bool wake) {
    join_helpers();
    // nothing of an earlier search may reach this one, whatever the pool's size then
    LAST_ITERATION_FINISHED.store(false);
    SEARCH_ENDED.store(false);
    {
        std::lock_guard<std::mutex> guard(result_lock);
        deepest = HelperResult{};
        DEEPEST_FINISHED.store(0);
    }
    main_iteration.store(0);
    if (helpers.empty() || !wake) return;
    {
        std::lock_guard<std::mutex> guard(pool_lock);
        std::memcpy(job.board, BOARD, sizeof BOARD);
        std::memcpy(job.bindex, BINDEX, sizeof BINDEX);
        std::memcpy(job.hash_stack, Hash_Stack, sizeof Hash_Stack);
        job.castling = CASTLING;
        job.side = side;
        job.ply = PLY;
        job.depth_limit = depth_limit;
        job.last_move = last_move;
        for (HelperSlot* h : helpers) h->nodes.store(0, std::memory_order_relaxed);
        running = int(helpers.size());
        counting = true;
        job_number++;
    }
    pool_changed.notify_all();
}

void end_helpers() {
    if (!helpers.empty()) SEARCH_ENDED.store(true);
}

void join_helpers() {
    if (helpers.empty()) return;
    SEARCH_ENDED.store(true);
    std::unique_lock<std::mutex> guard(pool_lock);
    if (running == 0 && !counting) return;
    pool_changed.wait(guard, [] { return running == 0; });
    counting = false;
    // from here on NODECOUNT alone is the search's count
    for (HelperSlot* h : helpers) NODECOUNT += h->nodes.exchange(0, std::memory_order_relaxed);
    // a helper's finished last iteration must not end the next search
    LAST_ITERATION_FINISHED.store(false);
    DEEPEST_FINISHED.store(0);
}

uint64_t helper_nodes() {
    uint64_t total = 0;
    for (HelperSlot* h : helpers) total += h->nodes.load(std::memory_order_relaxed);
    return total;
}

bool helper_stop_requested() {
    own_slot->nodes.store(NODECOUNT, std::memory_order_relaxed);
    return SEARCH_ENDED.load(std::memory_order_relaxed) || STOP_REQUESTED.load(std::memory_order_relaxed) ||
           time_limit_passed();
}

void enter_iteration(int iteration) {
    if (!SEARCH_HELPER) main_iteration.store(iteration, std::memory_order_relaxed);
    searchers[std::min(iteration, MAX_PLY - 1)].fetch_add(1, std::memory_order_relaxed);
}

void leave_iteration(int iteration) {
    searchers[std::min(iteration, MAX_PLY - 1)].fetch_sub(1, std::memory_order_relaxed);
}

int helper_next_iteration(int completed, int depth_limit) {
    // half the threads to an iteration while there are free ones below the limit; once there
    // are none, they share the last. Iterations more than one beyond the deepest finished come
    // too late to help: at 4 threads, one thread on each of four iterations grew the tree to
    // depth by 1.4 times and reached it later than two on each of two.
    const int per_iteration = std::max(1, search_threads() / 2);
    const int done = std::max(completed, DEEPEST_FINISHED.load(std::memory_order_relaxed));
    // a main thread whose iteration is finished already goes to the next one at once (from the
    // table or by taking a helper's over): that one is taken, or helper and main thread would
    // go on in step
    const int main_next = main_iteration.load(std::memory_order_relaxed) <= done ? done + 1 : 0;
    const auto taken = [&](int i) {
        return i == main_next || searchers[std::min(i, MAX_PLY - 1)].load(std::memory_order_relaxed) >= per_iteration;
    };
    int i = done + 1;
    while (i < depth_limit && taken(i)) i++;
    return i;
}

void publish_helper_iteration(const HelperResult& finished, int depth_limit) {
    const int iteration = finished.iteration;
    {
        std::lock_guard<std::mutex> guard(result_lock);
        if (iteration > deepest.iteration) {
            deepest = finished;
            DEEPEST_FINISHED.store(iteration, std::memory_order_relaxed);
        }
    }
    if (iteration >= depth_limit) LAST_ITERATION_FINISHED.store(true, std::memory_order_relaxed);
}

HelperResult deepest_helper_result() {
    std::lock_guard<std::mutex> guard(result_lock);
    return deepest;
}
