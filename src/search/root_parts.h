// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the root searches share: the main thread's deepening (root.cpp), the MultiPV
// search (multipv.cpp), the deepening both the main thread and the helpers run (deepen.cpp)
// and the checked lines they report (root_lines.cpp).
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/strength.h"
#include "search/threads.h"

// What the running search obeys: its request, copied when it starts.
extern SearchLimits running_limits;
// The last completed iteration's line, depth (0: none) and score (the main thread's).
extern PvLine completed_line;
extern int completed_depth, completed_score;

void set_single_move(PvLine& line, Move move);
// The root move first, then the line the search left below it (below) and the table's moves
// where a cut-off ended it, each checked to be legal (root_lines.cpp says more).
void set_checked_line(PvLine& line, Move first, const Move* below, int below_length, int side, Move last_move,
                      int depth);
// A helper's copy of the line below the root move it has just searched.
void keep_below(PvLine& below);
// Hands one line up. For a bound, bound_score is the bound and score the score the line's move
// beat; multipv numbers the line (0: the single line).
void report_line(int iteration, int score, const PvLine& line, ScoreBound bound = ScoreBound::Exact,
                 int bound_score = 0, int multipv = 0, SearchReport::Kind kind = SearchReport::Kind::Line);
// The main thread starts the search of a root move: published for the status line
// (position: its index in the root list, from 1) and reported (number: how many root moves of
// this iteration have started, itself included).
void start_root_move(int iteration, int position, int number, Move move);
// The index in list of the move with id's identity, or -1.
int find_move(const Move* list, int n, Move id);
// The root list and the move to search first; returns the number of legal moves.
int root_moves(int side, Move last_move, Move* list, Move& first);

// What a weakened search keeps of its completed iterations, for a choice that may look
// shallower than the search went: the best lines of each (row i: iteration i, up to PV_MAX)
// and, of the deepest, the whole line of each.
struct IterationLog {
    StrengthLine lines[PV_MAX + 1][STRENGTH_MAX_LINES];
    int count[PV_MAX + 1];
    PvLine deepest_lines[STRENGTH_MAX_LINES];
    int deepest = 0;  // 0: none completed
};

// MultiPV: iterative deepening that keeps the best `lines` root moves with exact scores. With a
// log, it keeps the iterations there and ends early on a move any player sees at once.
Move search_lines(int side, int depth_limit, Move last_move, const Move* list, int n, Move first, int lines,
                  int& score, IterationLog* log = nullptr);
// The root search of a level below full strength (search/strength.h says how it plays); the
// score of its choice in score.
Move weakened_search(int side, int depth_limit, Move last_move, const Move* list, int n, Move first,
                     const StrengthParams& p, uint64_t& rng, int& score);
// The main thread's iterative deepening over the root list, with the helpers beside it (they
// run helper_rootsearch): the move of the last iteration finished, by this thread or a helper
// (taken over), and in score the last iteration's score.
// wake_helpers: the helpers search beside it (else they sleep through this search).
Move deepen(int side, Move last_move, Move* list, int n, Move first, int depth_limit, bool wake_helpers,
            int& score);
