// SPDX-License-Identifier: GPL-3.0-or-later
// Analysis mode and its status line.
#include "frontend/xboard/analysis.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "frontend/input.h"
#include "frontend/settings.h"
#include "frontend/xboard/xboard_listen.h"
#include "search/limits.h"
#include "search/progress.h"
#include "search/root.h"

// Runs a search on the current position while analysis mode is on and reports its progress on
// request. The mode commands only set flags; analyse_if_due does the search, with a listen table
// whose react function answers or stops on lines that arrive meanwhile. A record of the last
// search keeps a finished position from being searched again.
bool analysing = false;

namespace {

// The position the last analysis ran to its end in; it is not searched again.
struct Analysed {
    bool finished = false;
    uint64_t key = 0;
    int ply = -1;
    int side = -1;
};
Analysed analysed;

// Key, ply and side must all match; an interrupted run leaves finished false, so the same position
// is searched again on the next call.
bool already_analysed() {
    return analysed.finished && analysed.key == BOARD[KEY_WORD] && analysed.ply == PLY && analysed.side == SOM;
}

// While an analysis runs "." is answered at once and a line that changes something ends it.
Heard analysing_react(const std::string& word, const std::string&) {
    if (word == "quit") return xboard_quit(false);
    // Once the search is stopping, later lines stay queued behind the one that stopped it, which
    // keeps their order; "quit" is tested earlier so it still gets through.
    if (search_stopped()) return Heard::Waits;
    if (word == ".") {
        print_analysis_status();
        return Heard::Taken;
    }
    if (word == "hint" || word == "bk") return Heard::Taken;
    // The line is not consumed here: it ends the search and waits to be run as a command
    // afterwards.
    if (!xboard_passive(word)) stop_search();
    return Heard::Waits;
}

const ListenTable ANALYSING = {analysing_react, xboard_open_search_ends};

}  // namespace

void print_analysis_status() {
    // Each field is a separate relaxed load, so one status line may mix values from slightly
    // different moments.
    const int64_t started = ROOT_PROGRESS.start_ticks.load(std::memory_order_relaxed);
    const auto since = SearchClock::now().time_since_epoch() - SearchClock::duration(started);
    const int64_t centiseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 10;
    const int total = ROOT_PROGRESS.move_count.load(std::memory_order_relaxed);
    const int number = ROOT_PROGRESS.move_number.load(std::memory_order_relaxed);
    char move[MOVE_TEXT_SIZE] = "none";
    if (const Move m = ROOT_PROGRESS.move.load(std::memory_order_relaxed)) {
        move2alg(m, move);
        if (move[4] == ' ') move[4] = 0;
    }
    char line[128];
    // Moves left never goes below 0: with 30 root moves and number 12 it prints 18.
    std::snprintf(line, sizeof line, "stat01: %" PRId64 " %" PRIu64 " %i %i %i %s\n", centiseconds,
                  ROOT_PROGRESS.nodes.load(std::memory_order_relaxed), ROOT_PROGRESS.depth.load(std::memory_order_relaxed),
                  total > number ? total - number : 0, total, move);
    std::fputs(line, stdout);
    std::fflush(stdout);
}

void analyse_if_due() {
    if (!analysing || !position_set || already_analysed()) return;
    // the game's budget and book wait for the game; analysis has neither
    SearchLimits limits = limits_from_settings();
    limits.own_book = false;
    limits.analysis_lines = true;
    listen(ANALYSING);
    rootsearch(SOM, last_move, limits);
    const bool interrupted = stop_listening();
    analysed = {!interrupted, BOARD[KEY_WORD], PLY, SOM};
}

Next cmd_analyze(const char*, const char*) {
    analysing = true;
    // Forgetting the record makes a repeated "analyze" search even a finished position again.
    analysed = {};
    return Next::Continue;
}

Next cmd_exit(const char*, const char*) {
    analysing = false;
    return Next::Continue;
}

Next cmd_status(const char*, const char*) {
    if (analysing) print_analysis_status();
    return Next::Continue;
}
