// SPDX-License-Identifier: GPL-3.0-or-later
// The root's lines: checked move by move, and reported up.
#include "search/root_parts.h"

#include <algorithm>
#include <chrono>

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/alphabeta.h"
#include "search/progress.h"
#include "search/pv.h"
#include "search/report.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

SearchLimits running_limits;
PvLine completed_line;
int completed_depth = 0, completed_score = 0;

namespace {

// Keeps the moves of the list that the limits' search_moves name, in order; all of them when
// they name none of them. Returns the count kept.
int restrict_root(Move* list, int n) {
    if (running_limits.search_moves_count <= 0) return n;
    int kept = 0;
    for (int i = 0; i < n; i++)
        if (find_move(running_limits.search_moves, running_limits.search_moves_count, list[i]) >= 0) list[kept++] = list[i];
    return kept ? kept : n;
}

}  // namespace

void set_single_move(PvLine& line, Move move) {
    line.moves[0] = move & MOVE_PROPER_MASK;
    line.length = 1;
}

// The line of a root move: the move first, then the line the search left below it (below)
// and, where a table cut-off
// ended that line early, the table's moves (as the search takes them: exact or lower-bound
// entries; a mate found under the mate-distance bound is such a cut-off), up to depth moves in
// all. Every move is checked to be legal in turn (a table move of another position can reach
// the line through a key collision); the line ends at the first that is not, or at a position
// of the line or of the game before it, which the search scores as a draw: what the table
// holds beyond it is no part of this line, and a match manager counts such a line on to a
// threefold repetition. It also ends at the move after which the fifty-move rule lets a draw
// be claimed, which the search does not see.
void set_checked_line(PvLine& line, Move first, const Move* below, int below_length, int side, Move last_move,
                      int depth) {
    uint64_t keys[PV_MAX];
    const int cap = std::clamp(depth, 1, PV_MAX);
    line.moves[0] = first & MOVE_PROPER_MASK;
    line.length = 1;
    keys[0] = BOARD[KEY_WORD];
    domove(BOARD, BINDEX, line.moves[0], side, 1, last_move);
    const int searched = std::min(below_length, PV_MAX - 1);
    int clock = clock_after(running_limits.halfmove_clock, line.moves[0]);
    while (line.length < PV_MAX && clock < FIFTY_MOVE_CLAIM) {
        Move next = 0;
        if (line.length - 1 < searched) {
            next = below[line.length - 1];
        } else if (line.length < cap) {
            const TTEntry* e = load_from_tt(BOARD[KEY_WORD]);
            if (e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) next = e->bestmove;
        }
        if (!move_id(next)) break;
        bool repeated = false;
        for (int i = 0; i < line.length; i++) repeated |= keys[i] == BOARD[KEY_WORD];
        for (int i = 0; i < PLY; i++) repeated |= Hash_Stack[i] == BOARD[KEY_WORD];
        if (repeated) break;
        Move list[MAX_MOVES];
        const int mover = (side + line.length) & 1;
        const int count = genmoves_general(BOARD, BINDEX, list, mover, line.moves[line.length - 1]);
        const int j = find_move(list, count, next);
        if (j < 0) break;
        keys[line.length] = BOARD[KEY_WORD];
        line.moves[line.length] = list[j] & MOVE_PROPER_MASK;
        domove(BOARD, BINDEX, line.moves[line.length], mover, 1, line.moves[line.length - 1]);
        clock = clock_after(clock, line.moves[line.length]);
        line.length++;
    }
    for (int i = line.length - 1; i >= 0; i--)
        undomove(BOARD, BINDEX, line.moves[i], (side + i) & 1, 1, keys[i]);
}

void report_line(int iteration, int score, const PvLine& line, ScoreBound bound, int bound_score, int multipv,
                 SearchReport::Kind kind) {
    SearchReport r;
    r.kind = kind;
    r.depth = iteration;
    r.seldepth = SELDEPTH;
    r.score = bound == ScoreBound::Exact ? score : bound_score;
    r.bound = bound;
    r.beaten = score;
    r.time = elapsed;
    r.nodes = search_node_count();
    r.line = &line;
    r.multipv = multipv;
    report(r);
}

void start_root_move(int iteration, int position, int number, Move move) {
    publish_root_move(iteration, position, move);
    SearchReport r;
    r.kind = SearchReport::Kind::RootMove;
    r.depth = iteration;
    // read without touching elapsed, which the search's own clock tests keep
    r.time = std::chrono::duration<double>(SearchClock::now() - start).count();
    r.nodes = search_node_count();
    r.move = move;
    r.move_number = number;
    report(r);
}

int find_move(const Move* list, int n, Move id) {
    for (int i = 0; i < n; i++)
        if (id && move_id(list[i]) == move_id(id)) return i;
    return -1;
}

// The root list and the move to search first: the table's move of this position if it is
// legal here, else the generator's first. Returns the number of legal moves.
int root_moves(int side, Move last_move, Move* list, Move& first) {
    const int n = restrict_root(list, genmoves_general(BOARD, BINDEX, list, side, last_move));
    if (n == 0) return 0;
    const Move rights = Move(BOARD[CASTLE_WORD] & 15) << 30;
    first = list[0] & MOVE_PROPER_MASK;
    if (const TTEntry* e = load_from_tt(BOARD[KEY_WORD]); e && (e->flag == FLAG_EXACT || e->flag == FLAG_LOWER)) {
        int i = find_move(list, n, e->bestmove);
        if (i >= 0) first = move_id(list[i]) | rights;
    }
    return n;
}

// A helper's copy of the line its search left below the root move just searched, to publish
// with the iteration (the main thread checks it when it takes the iteration over).
void keep_below(PvLine& below) {
    below.length = std::min(PV_LENGTH[1], PV_MAX);
    std::copy(PV_TABLE[1], PV_TABLE[1] + below.length, below.moves);
}
