// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the fuzz targets.
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/types.h"
#include "frontend/commands.h"
#include "frontend/console_tests.h"
#include "frontend/game/fen.h"
#include "frontend/game/game_record.h"
#include "frontend/output.h"
#include "frontend/settings.h"
#include "frontend/start_up.h"
#include "frontend/uci/uci.h"
#include "frontend/xboard/analysis.h"
#include "frontend/xboard/ponder.h"
#include "frontend/xboard/xboard.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

// A huge "memory" value must make the table halve, not take the machine: allocations above
// the cap fail as they would on a small machine (the cap leaves room for libFuzzer's own).
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=24"; }

namespace {

constexpr int FUZZ_DEPTH_CAP = 3;
constexpr double FUZZ_TIME_CAP = 0.002;
constexpr int FUZZ_PERFT_DEPTH = 2;
constexpr int FUZZ_MEM_MB = 1;

}  // namespace

void fuzz_start_up() {
    static bool done = false;
    if (done) return;
    done = true;
    if (!std::freopen("/dev/null", "w", stdout)) return;
    search_depth_cap = FUZZ_DEPTH_CAP;
    search_time_cap = FUZZ_TIME_CAP;
    perft_depth = FUZZ_PERFT_DEPTH;
    max_mem_mb = FUZZ_MEM_MB;
    init_engine();
    // the fuzzer leaves through exit(): helpers still waiting there would hang it on their
    // pool's condition as it is destroyed
    std::atexit(end_search_threads);
}

void fuzz_reset_state() {
    xboard_mode = 0;
    force_mode = 0;
    engine_replied = 0;
    last_move = 0;
    level_time_per_move = 0.0;
    position_set = false;
    max_depth = DEFAULT_MAX_DEPTH;
    max_cores = 1;
    set_search_threads(1);  // a "cores" of one input must not slow every later one
    max_time_per_move = 0.0;
    clock_optimum = 0.0;
    max_moves = 0;
    time_left_computer = 0.0;
    time_left_opponent = 0.0;
    best_score = 0;
    TIMEOUT = 0;
    PLY = 0;
    SOM = WHITE;
    clear_game_record();  // the record belongs to the position; a new run has none yet
    uci_mode = false;     // every run starts in the xboard/console loop
    mute_comments = false;
    own_book = true;
    set_report_printer(print_xboard_report);
    search_multipv = 1;
    analysing = false;
    ponder_on = false;
    STOP_REQUESTED = false;
    if (max_mem_mb != FUZZ_MEM_MB || core != tt_entries_for(FUZZ_MEM_MB)) {
        max_mem_mb = FUZZ_MEM_MB;
        init_tt();
    }
}

void fuzz_set_position(const char* fen) {
    set_up_game_position(fen);
    print_board();
    PLY = 0;
    last_move = 0;
    position_set = true;
    Hash_Stack[0] = BOARD[KEY_WORD];
}
