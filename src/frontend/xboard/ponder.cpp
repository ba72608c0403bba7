// SPDX-License-Identifier: GPL-3.0-or-later
// The ponder search and the answer to a ponder hit.
#include "frontend/xboard/ponder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/game/game.h"
#include "frontend/game/notation.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/text.h"
#include "frontend/xboard/analysis.h"
#include "frontend/xboard/xboard_clock.h"
#include "frontend/xboard/xboard_listen.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/timeman.h"

bool ponder_on = false;

namespace {

Move expected_reply = 0;
double own_budget = 0.0;  // the budget of the engine's next move as it stood before the ponder

// The plan of a ponder hit as "usermove" would make it: from the clock of a "time" line that
// came during the ponder, else the last one (the time pondered then counts towards the move);
// without a clock, the budget the engine had, counted from the hit.
TimePlan hit_plan(double time_left_cs) { return plan_for_clock(time_left_cs, own_budget); }

// What the reader met during the ponder search (read and written with its lock held).
struct PonderWatch {
    std::string expected;  // the text of the expected move
    TimePlan hit_plan;     // what a hit brings without a "time" line during the ponder
    bool hit = false;      // it came: the search goes on as the game search
    double clock_cs = -1;  // from a "time" line during the ponder
};
PonderWatch watch;

// The expected move as "usermove" is a hit; most other lines stop the search.
Heard pondering_react(const std::string& word, const std::string& arg) {
    if (watch.hit) return XBOARD_THINKING.react(word, arg);
    if (word == "quit") return xboard_quit(false);
    if (search_stopped()) return Heard::Waits;
    if (word == "time") watch.clock_cs = std::strtod(arg.c_str(), nullptr);
    if (word.find("usermove") != std::string::npos && equal_ignoring_case(arg, watch.expected)) {
        watch.hit = true;
        ponder_hit(SearchClock::now(), watch.clock_cs < 0 ? watch.hit_plan : hit_plan(watch.clock_cs));
        return Heard::Taken;
    }
    if (!xboard_passive(word)) stop_search();
    return Heard::Waits;
}

AtEnd pondering_at_end() { return watch.hit ? XBOARD_THINKING.at_end() : xboard_open_search_ends(); }

const ListenTable PONDERING = {pondering_react, pondering_at_end};

// One ponder search; true when it was hit and the engine has answered with a move.
bool ponder_once(Move expected) {
    if (!ponder_on || force_mode || analysing) return false;
    const Move m = legal_user_move(expected);
    if (!m) return false;

    // the expected move is made as "usermove" in force mode makes it, and taken back on a miss
    const int replied_before = engine_replied;
    play_game_move(m, replied_before);

    own_budget = max_time_per_move;
    SearchLimits limits = xboard_limits();
    limits.ponder = true;  // until a hit gives it the move's plan
    limits.hit = hit_plan(-1);
    char text[MOVE_TEXT_SIZE];
    game_move_text(m, text);  // castling in a Chess960 game comes as "O-O"
    watch = {text, limits.hit, false, -1};  // no search runs: the reader reads it only once listen locks
    listen(PONDERING);
    const SearchResult result = rootsearch(SOM, m, limits);
    const Move best = result.best;
    // at once when a hit or a stop ended the search
    wait_for_reader([] { return watch.hit || search_stopped(); });
    stop_listening();
    const bool hit = watch.hit;

    if (!hit || quit_pending()) {
        take_back_move();
        return false;
    }
    // the opponent played the expected move: the search was the answer to it
    print_board();
    engine_replied = 1;
    if (!best) return false;
    play_game_move(best, replied_before);
    print_board();
    print_movealg(best);
    std::printf("\neval score = %i\n", result.score);
    note_engine_move(result);
    return true;
}

}  // namespace

void note_engine_move(const SearchResult& result) { expected_reply = result.ponder; }

void ponder_if_due() {
    // each hit is answered at once, and its own expected reply pondered on in turn
    while (expected_reply) {
        const Move expected = expected_reply;
        expected_reply = 0;
        if (!ponder_once(expected)) return;
    }
}

Next cmd_hard(const char*, const char*) {
    ponder_on = true;
    return Next::Continue;
}

Next cmd_easy(const char*, const char*) {
    ponder_on = false;
    return Next::Continue;
}
