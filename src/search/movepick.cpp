// SPDX-License-Identifier: GPL-3.0-or-later
// The stages' beginnings, out of line: each runs once a node at most.
#include "search/movepick.h"

namespace {

constexpr int FIRST_SCORES[3] = {KILLER1_SCORE, KILLER2_SCORE, COUNTER_SCORE};

}  // namespace

void MovePicker::start_captures() {
    stage_ = Stage::CAPTURES;
    list_.count = genmoves_attacks_unsorted(list_.moves, side_, last_move_);
    list_.order();
}

void MovePicker::start_killers() {
    stage_ = Stage::KILLERS;
    first_[0] = move_id(Killers[ply_][0]);
    first_[1] = move_id(Killers[ply_][1]);
    first_[2] = move_id(CounterMoves[sq_from(last_move_)][sq_to(last_move_)]);
}

// The move of the next slot when the quiet list holds it and it is not the table's move, else
// 0. Tested against the position rather than the list: a cut-off at one of them, common,
// spares generating and sorting the list.
Move MovePicker::next_killer() {
    const int k = slot_++;
    const Move id = first_[k];
    // a move named twice goes at its first place only
    if ((k >= 1 && id == first_[0]) || (k == 2 && id == first_[1])) return 0;
    if (!generates_quiet(BOARD, BINDEX, side_, id)) return 0;
    const Move m = with_score(with_rights(id, int(BOARD[CASTLE_WORD])), FIRST_SCORES[k]);
    staged_[staged_count_++] = m;
    return id == hash_id_ ? 0 : m;
}

// The quiet list with the staged moves scored as they were given, sorted: they stand at its
// front, and the stage starts past them.
void MovePicker::start_quiets() {
    stage_ = Stage::QUIETS;
    Move* const moves = list_.moves;
    const int n = genmoves_quiet_unsorted(BOARD, BINDEX, moves, side_);
    for (int found = 0, i = 0; found < staged_count_ && i < n; i++) {
        for (int j = 0; j < staged_count_; j++) {
            if (move_id(moves[i]) == move_id(staged_[j])) {
                moves[i] = with_score(moves[i], move_score(staged_[j]));
                found++;
                break;
            }
        }
    }
    sort_moves(moves, n);
    list_.count = n;
    list_.at = staged_count_;
    list_.pick = false;
}
