// The ponder search and the answer to a ponder hit.
#include "frontend/ponder.h"

#include <cstdio>

#include "book/polyglot_key.h"
#include "frontend/analysis.h"
#include "frontend/game.h"
#include "frontend/input.h"
#include "frontend/notation.h"
#include "frontend/output.h"
#include "search/limits.h"
#include "frontend/xboard_clock.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search_state.h"

bool ponder_on = false;

namespace {

Move expected_reply = 0;
double own_budget = 0.0;  // the budget of the engine's next move as it stood before the ponder

// The budget of a ponder hit, counted from the hit, as "usermove" would plan it: from the clock
// of a "time" line that came during the ponder, else the last one; without a clock, the budget
// the engine had.
double hit_budget(double time_left_cs) { return budget_for_clock(time_left_cs, own_budget); }

// One ponder search; true when it was hit and the engine has answered with a move.
bool ponder_once(Move expected) {
    if (!ponder_on || force_mode || analysing) return false;
    const Move m = legal_user_move(expected);
    if (!m) return false;

    char text[MOVE_TEXT_SIZE];
    move2alg(m, text);
    if (text[4] == ' ') text[4] = 0;
    set_ponder_move(text);
    ponder_hit_budget = hit_budget;

    // the expected move is made as "usermove" in force mode makes it, and taken back on a miss
    const int replied_before = engine_replied;
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
    play_recorded_move(m, last_move, replied_before);
    SOM = 1 - SOM;
    last_move = m;
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, m);

    own_budget = max_time_per_move;
    SearchLimits limits = standing_limits();
    limits.budget = UNLIMITED_BUDGET;  // until a hit gives it the move's budget
    Move best;
    {
        const LimitsScope scope(limits);
        listen(Listening::Pondering);
        best = rootsearch(SOM, max_depth, m);
    }
    wait_for_ponder_outcome();  // at once when a hit or a stop ended the search
    const bool hit = ponder_was_hit();
    stop_listening();

    if (!hit || quit_pending()) {
        take_back_move();
        return false;
    }
    // the opponent played the expected move: the search was the answer to it
    print_board();
    engine_replied = 1;
    if (!best) return false;
    play_recorded_move(best, m, replied_before);
    print_board();
    char reply[MOVE_TEXT_SIZE];
    move2alg(best, reply);
    std::printf("move %s\n", reply);
    std::fflush(stdout);
    std::printf("\neval score = %i\n", best_score);
    SOM = 1 - SOM;
    last_move = best;
    note_engine_move(best);
    return true;
}

}  // namespace

void note_engine_move(Move best) {
    const PvLine& line = root_pv();
    expected_reply = line.length >= 2 && move_id(line.moves[0]) == move_id(best) ? line.moves[1] : 0;
}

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
