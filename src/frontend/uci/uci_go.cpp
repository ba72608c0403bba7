// SPDX-License-Identifier: GPL-3.0-or-later
// What a UCI "go" asks for, and the search it plans from that.
#include "frontend/uci/uci_go.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/number_text.h"
#include "frontend/text.h"
#include "frontend/uci/uci_options.h"
#include "search/limits.h"
#include "search/timeman.h"

namespace {

bool is_go_word(const std::string& word) {
    static const char* const words[] = {"searchmoves", "ponder", "wtime", "btime", "winc",  "binc",
                                        "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite", "perft"};
    return std::any_of(std::begin(words), std::end(words), [&word](const char* w) { return word == w; });
}

}  // namespace

namespace {

// The number after a go word, read whole: a number beyond int64_t is taken as its nearest
// bound; one in any other notation ("1e9", "10s") is refused with an info string. False when
// there is no number: the word is then left out (a depth then takes its fallback).
bool go_number(const std::vector<std::string>& w, size_t i, int64_t& value, const char* fallback = nullptr) {
    if (i + 1 >= w.size() || is_go_word(w[i + 1])) return false;
    const NumberText n = read_integer(w[i + 1], 10);
    if (n.found && n.whole) {
        value = n.value;
        return true;
    }
    std::printf("info string %s: %s is not a number, %s\n", w[i].c_str(), w[i + 1].c_str(),
                fallback ? (std::string("set to ") + fallback).c_str() : "left out");
    return false;
}

}  // namespace

GoLimits parse_go(const char* args) {
    GoLimits g;
    std::vector<std::string> w = split_words(args);
    for (size_t i = 0; i < w.size(); i++) {
        int64_t v = 0;
        if (w[i] == "infinite") g.infinite = true;
        else if (w[i] == "ponder") g.ponder = true;
        else if (w[i] == "searchmoves") {
            // the moves run to the next word of the go line
            while (i + 1 < w.size() && !is_go_word(w[i + 1])) g.search_moves.push_back(w[++i]);
        }
        // a depth that is missing, unreadable or not positive still answers: one ply
        else if (w[i] == "depth") g.depth = go_number(w, i, v, "1") ? int(std::clamp<int64_t>(v, 1, MAX_PLY)) : 1;
        // a perft depth that is missing or unreadable counts the position itself
        else if (w[i] == "perft") g.perft = go_number(w, i, v, "0") ? int(std::clamp<int64_t>(v, 0, MAX_PLY)) : 0;
        else if (!is_go_word(w[i]) || !go_number(w, i, v)) continue;
        // a clock at or below zero (a front end's after an overstep) is an empty one: answer at once
        else if (w[i] == "wtime") g.time_ms[WHITE] = std::max<int64_t>(v, 0);
        else if (w[i] == "btime") g.time_ms[BLACK] = std::max<int64_t>(v, 0);
        else if (w[i] == "winc") g.inc_ms[WHITE] = std::max<int64_t>(v, 0);
        else if (w[i] == "binc") g.inc_ms[BLACK] = std::max<int64_t>(v, 0);
        else if (w[i] == "movestogo") g.moves_to_go = int(std::clamp<int64_t>(v, 0, 1000));
        else if (w[i] == "movetime") g.movetime_ms = std::max<int64_t>(v, 0);
        else if (w[i] == "nodes") g.nodes = std::max<int64_t>(v, 0);
        else if (w[i] == "mate") g.mate_moves = int(std::clamp<int64_t>(v, 1, MAX_PLY));
    }
    return g;
}

TimePlan uci_time_plan(double time_ms, double inc_ms, int moves_to_go, double overhead_ms) {
    return plan_clock(time_ms, inc_ms, moves_to_go, std::max(0.0, overhead_ms), 1.0);
}

GoSearch plan_go(const GoLimits& g, int side, const SearchLimits& settings) {
    GoSearch go;
    SearchLimits& limits = go.limits;
    limits = settings;
    limits.budget = UNLIMITED_BUDGET;
    limits.optimum = 0;
    if (g.depth > 0) limits.depth = std::min(g.depth, settings.depth);
    if (g.nodes >= 0) limits.nodes = uint64_t(g.nodes);
    limits.mate_moves = g.mate_moves;
    // the plan is the one that holds from a ponder hit; pondering is searched as "infinite"
    // is, and "ponderhit" then answers as "stop" does
    bool until_stop = false;
    if (g.infinite) until_stop = true;
    else if (g.movetime_ms >= 0) limits.budget = double(g.movetime_ms) / 1000;
    else if (g.time_ms[side] != -1) {
        const TimePlan t =
            uci_time_plan(double(g.time_ms[side]), double(g.inc_ms[side]), g.moves_to_go, move_overhead_ms);
        limits.budget = t.maximum;
        limits.optimum = t.optimum;
    }
    else if (g.mate_moves > 0) until_stop = true;  // until the mate is proven
    else if (g.depth == 0 && g.nodes < 0) until_stop = true;  // a bare "go" searches until "stop"
    limits.ponder = g.ponder;
    // a "go ponder" with no limit at all answers at the hit: no front end would send the stop
    const bool open_ended = until_stop && !g.infinite && g.mate_moves == 0;
    if (!open_ended) limits.hit = {limits.optimum, limits.budget};
    go.until_stop = g.ponder || until_stop;
    go.until_stop_after_hit = until_stop && !open_ended;
    return go;
}
