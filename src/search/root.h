// Iterative deepening at the root, the book and the time rules.
#pragma once

#include "board/types.h"
#include "search/root_limits.h"

constexpr int BOOK_PLY_LIMIT = 32;

Move rootsearch(int side, int depth_limit, Move last_move);
// A helper thread's search of the same root, silent and without the clock; helper is its
// number, 1 and up.
void helper_rootsearch(int side, int depth_limit, Move last_move, int helper);

// Prints one information line in another protocol's form; when set, the header is not printed.
// move is the line's first move; info_pv() (search/pv.h) holds the whole line being reported.
extern void (*search_info_printer)(int iteration, int score, Move move);
// Called on the main thread as each root move's search starts, once the search has run
// ROOT_MOVE_REPORT_AFTER seconds: the iteration, the move and its number in the iteration
// (1 for the first). Null: nothing is reported.
extern void (*root_move_printer)(int iteration, Move move, int number);
constexpr double ROOT_MOVE_REPORT_AFTER = 1.0;
// Analysis prints a new best move once its re-search has its score and line; a game prints it
// before the re-search, with the score it beat.
extern bool analysis_lines;
// Whether the last rootsearch answered from the opening book.
extern bool from_book;

// What the information line being printed reports besides info_pv(): whether its score is
// exact or a bound, the score itself (for a bound, the bound; the xboard line shows the score
// the move beat instead), and its number among the MultiPV lines (0 for the single line).
struct InfoDetail {
    ScoreBound bound = ScoreBound::Exact;
    int score = 0;
    int multipv = 0;
};
const InfoDetail& info_detail();

// The depth (0: none) and score of the last root search's last completed iteration, whose
// line is root_pv().
int root_completed_depth();
int root_completed_score();
// Prints the last completed iteration's line again (its first MultiPV line), with the time and
// nodes of now; nothing when no iteration completed.
void print_completed_line();
