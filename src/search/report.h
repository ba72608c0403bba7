// SPDX-License-Identifier: GPL-3.0-or-later
// What the search reports upward: one record per report, handed to the printer the front end
// in charge registered. The search prints nothing itself.
#pragma once

#include <cstdint>

#include "search/pv.h"

// How a reported score stands: exact, or only a bound found by a null-window test.
enum class ScoreBound { Exact, Lower, Upper };

struct SearchReport {
    enum class Kind {
        Start,  // a search (not a book move) begins; nothing else in the record is set
        Line,   // a line found while searching
        Final,  // the last completed iteration's line again after the search, as a front end reprints it
        RootMove,  // the main thread starts the search of a root move: depth, time, nodes, move
    };
    Kind kind = Kind::Line;
    int depth = 0;     // the iteration
    int seldepth = 0;  // the deepest ply reached so far, quiescence included
    int score = 0;     // exact, or the bound
    ScoreBound bound = ScoreBound::Exact;
    int beaten = 0;      // a Lower bound's move beat this score (the xboard line shows it)
    double time = 0;     // seconds since the start
    uint64_t nodes = 0;  // all threads
    const PvLine* line = nullptr;  // the line, its first move the root move
    int multipv = 0;     // its number among the MultiPV lines; 0 for the single line
    Move move = 0;       // RootMove: the move, the move_number-th of the iteration (from 1)
    int move_number = 0;
};

using ReportPrinter = void (*)(const SearchReport&);
// The front end in charge registers its printer; nullptr: reports go nowhere.
void set_report_printer(ReportPrinter printer);
ReportPrinter report_printer();
// Called by the root search.
void report(const SearchReport& r);
