// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI search's table of words for the reader.
#include "frontend/uci/uci_listen.h"

#include <cstdio>
#include <string>

#include "frontend/input.h"
#include "search/timeman.h"

namespace {

// Read and written with the reader's lock held while the search runs.
bool until_stop = false;  // the search answers only when "stop" (or the end of input) asks
// A ponder search before its hit, the plan the hit brings, and whether the answer still
// waits for "stop" after it.
struct Pondering {
    bool on = false;
    TimePlan hit_plan{0, 0};
    bool until_stop_after_hit = false;
};
Pondering pondering;

// A search that answers only on request: "stop", "ponderhit" (or "quit", or the end of input).
bool waits_for_request() { return until_stop || pondering.on; }

// "isready" and "stop", answered at once by a search and by "go perft" alike, whatever waits
// in the queue: whether the word was one of them.
bool answered_at_once(const std::string& word) {
    if (word == "isready") {
        std::fputs("readyok\n", stdout);
        return true;
    }
    if (word == "stop") {
        stop_search();
        return true;
    }
    return false;
}

Heard uci_react(const std::string& word, const std::string&) {
    // a script's search that ends by itself (or was asked to end) runs out before its next
    // line is read
    if (reading_script() && (!waits_for_request() || search_stopped())) return Heard::Waits;
    // the search stops and answers; then the program ends. Behind other commands a search
    // that ends by itself runs out: they run first, as they came
    if (word == "quit" && lines_ahead() && !waits_for_request()) return Heard::Waits;
    if (word == "quit") {
        stop_search();
        quit_after_search();
        return Heard::Waits;
    }
    if (answered_at_once(word)) return Heard::Taken;
    if (word == "ponderhit") {
        if (pondering.on && !search_stopped()) {
            pondering.on = false;
            until_stop = pondering.until_stop_after_hit;
            ponder_hit(SearchClock::now(), pondering.hit_plan);
        }
        return Heard::Taken;
    }
    return Heard::Waits;
}

// The end of a pipe or a terminal ends the program as "quit" does (after the commands before
// it); a script's search runs out (or, waiting for a request that cannot come, ends).
AtEnd uci_at_end() {
    if (!reading_script()) return lines_ahead() && !waits_for_request() ? AtEnd::Runs : AtEnd::Quits;
    return waits_for_request() ? AtEnd::Stops : AtEnd::Runs;
}

const ListenTable UCI_SEARCH = {uci_react, uci_at_end};

// "go perft": "stop" abandons the count; "quit" and the end of input let it finish, then end
// the program. A script's lines wait for it.
Heard perft_react(const std::string& word, const std::string&) {
    if (reading_script()) return Heard::Waits;
    if (word == "quit" && !lines_ahead()) quit_after_search();
    return answered_at_once(word) ? Heard::Taken : Heard::Waits;
}

AtEnd perft_at_end() { return reading_script() || lines_ahead() ? AtEnd::Runs : AtEnd::Finishes; }

const ListenTable UCI_PERFT = {perft_react, perft_at_end};

}  // namespace

void listen_uci(const GoSearch& go) {
    // no search runs: the reader reads neither until listen takes its lock
    until_stop = go.until_stop;
    pondering = {go.limits.ponder, go.limits.hit, go.until_stop_after_hit};
    listen(UCI_SEARCH);
}

void listen_uci_perft() { listen(UCI_PERFT); }

void wait_for_uci_answer(bool proven) {
    if (proven) {
        with_reader_lock([] {
            pondering.until_stop_after_hit = false;
            if (!pondering.on) until_stop = false;
        });
    }
    wait_for_reader([] { return !until_stop || search_stopped(); });
}
