// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard game search's words, and those every xboard search shares.
#include "frontend/xboard/xboard_listen.h"

#include <algorithm>
#include <iterator>

namespace {

Heard thinking_react(const std::string& word, const std::string&) {
    if (word == "quit") return xboard_quit(true);
    if (search_stopped() || word != "?" || reading_script()) return Heard::Waits;
    stop_search();
    return Heard::Taken;
}

AtEnd thinking_at_end() { return reading_script() ? AtEnd::Runs : AtEnd::Quits; }

}  // namespace

const ListenTable XBOARD_THINKING = {thinking_react, thinking_at_end};

Heard xboard_quit(bool game_search) {
    // a script's quit ends the program when its turn comes; it only stops what would wait
    if (!game_search || !reading_script()) stop_search();
    if (!reading_script()) quit_after_search();
    return Heard::Waits;
}

bool xboard_passive(const std::string& word) {
    static const char* const words[] = {"time", "otim",     "post",     "nopost", "computer", "name", "rating",
                                        "ics",  "accepted", "rejected", "random", "hard",     ".",    "hint",
                                        "bk",   "xboard",   "protover", "?"};
    return std::any_of(std::begin(words), std::end(words), [&word](const char* w) { return word == w; });
}

AtEnd xboard_open_search_ends() { return reading_script() ? AtEnd::Stops : AtEnd::Quits; }
