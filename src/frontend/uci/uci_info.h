// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI form of the search's reports ("info" lines) and of its answer ("bestmove").
#pragma once

#include <cstddef>

#include "board/types.h"
#include "search/report.h"
#include "search/result.h"

// Seconds into a search after which each root move's search is announced (currmove).
constexpr double ROOT_MOVE_LINES_AFTER = 1.0;
// The printer "uci" registers: "info depth D seldepth S [multipv K] score cp|mate X
// [lowerbound|upperbound] time T nodes N nps R hashfull H pv M1 M2 ...".
void print_uci_report(const SearchReport& r);
// A search begins: no line of it printed yet.
void uci_search_begins();
// Makes the last information line of a search name the move about to be played: when it
// does not (a time-out after another move beat the best in a null-window test, a MultiPV line
// other than the first) the last completed iteration's line is printed again; a book move, or
// a search that completed no iteration, gets a line with the move alone.
// A MultiPV search (multipv) cut short ("stop", the clock) prints every line of its last
// completed iteration again instead, so that the lines a front end shows last are of one
// iteration, with the final counts.
void print_line_of(const SearchResult& result, bool multipv);
// After a search that a node limit ended inside an iteration: the last completed iteration's
// line again, with every node the search used (nothing when the last line shows them all).
void print_nodes_used(const SearchResult& result, bool multipv);
// "bestmove M [ponder P]", or "bestmove 0000" without a legal move.
void print_bestmove(const SearchResult& result);
// "cp S" or "mate M" (moves, negative when the side to move is mated) for a root score.
void uci_score_text(int score, int game_ply, char* text, size_t size);
