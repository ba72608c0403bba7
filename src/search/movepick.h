// SPDX-License-Identifier: GPL-3.0-or-later
// The order a full-width node tries its moves in, stage by stage: the table's move, the
// captures best first, the killers and the counter move, the other quiet moves best first,
// and last the moves it deferred because another thread was searching them. The capture
// search takes the capture stage alone. The board generates and scores the lists; the killer
// and counter-move scores are given here.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/types.h"
#include "search/searching.h"
#include "search/thread_state.h"

constexpr int KILLER1_SCORE = 32000;
constexpr int KILLER2_SCORE = 31999;
constexpr int COUNTER_SCORE = 31998;

namespace movepick_detail {

// A list taken highest score first: a short one move by move (a cut-off often comes at the
// first, and the rest is never ordered), a longer one sorted once; both give the same order.
struct BestFirst {
    Move moves[MAX_MOVES];
    int count, at;
    bool pick;
    void order() {
        at = 0;
        pick = count <= STABLE_SORT_MAX;
        if (!pick) sort_moves(moves, count);
    }
    bool done() const { return at == count; }
    Move take() {
        if (pick) pick_best(moves, at, count);
        return moves[at++];
    }
};

}  // namespace movepick_detail

// The capture search's moves: its side's captures, pseudo-legal, best first; 0 when none is left.
class CapturePicker {
public:
    CapturePicker(int side, Move last_move) {
        list_.count = genmoves_attacks_unsorted(list_.moves, side, last_move);
        list_.order();
    }
    int size() const { return list_.count; }
    Move next() { return list_.done() ? 0 : list_.take(); }

private:
    movepick_detail::BestFirst list_;
};

// A full-width node's moves. next() gives the next move (0 when none is left) and stage() the
// stage it came from. The table's move is given as the table holds it: it may not even be
// pseudo-legal here, and the caller tests it by making it; it is not given again in a later
// stage. Every move of the other stages is pseudo-legal. The killers and the counter move are
// read when their stage begins (the search of the captures may change them), each given only
// when the quiet list holds it, at its first place only, and the quiet stage goes on past them.
// Once this thread's search is stopped (TIMEOUT), next() gives no further move and
// interrupted() is true.
class MovePicker {
public:
    enum class Stage : uint8_t { START, HASH, CAPTURES, KILLERS, QUIETS, DEFERRED, DONE };

    MovePicker(int side, Move last_move, int ply, Move hash_move)
        : side_(side), ply_(ply), last_move_(last_move), hash_id_(move_id(hash_move)) {}

    Move next();
    Stage stage() const { return stage_; }
    bool interrupted() const { return interrupted_; }

    // A move of the stages before DEFERRED put back to be given last (the captures first, as
    // they came); false when there is no room for it.
    bool defer(Move m) {
        if (deferred_count_ == DEFER_ROOM) return false;
        deferred_[deferred_count_++] = m;
        return true;
    }

private:
    void start_captures();
    void start_killers();
    Move next_killer();
    void start_quiets();

    Move interrupt() {
        stage_ = Stage::DONE;
        interrupted_ = true;
        return 0;
    }

    int side_, ply_;
    Move last_move_, hash_id_;
    Stage stage_ = Stage::START;
    bool interrupted_ = false;
    // the killers and the counter move (identities, 0 for none), and those of them the quiet
    // list holds with their scores: they go first, and the quiet stage starts past them
    Move first_[3];
    Move staged_[3];
    int slot_ = 0, staged_count_ = 0;
    int deferred_count_ = 0, deferred_at_ = 0;
    movepick_detail::BestFirst list_;  // the captures, then the quiet moves
    Move deferred_[DEFER_ROOM];
};

inline Move MovePicker::next() {
    switch (stage_) {
        case Stage::START:
            if (hash_id_) {
                stage_ = Stage::HASH;
                return with_rights(hash_id_, int(BOARD[CASTLE_WORD]));
            }
            [[fallthrough]];
        case Stage::HASH:
            start_captures();
            [[fallthrough]];
        case Stage::CAPTURES:
            while (!list_.done()) {
                if (TIMEOUT) return interrupt();
                const Move m = list_.take();
                if (move_id(m) != hash_id_) return m;
            }
            start_killers();
            [[fallthrough]];
        case Stage::KILLERS:
            while (slot_ < 3) {
                if (TIMEOUT) return interrupt();
                if (const Move m = next_killer()) return m;
            }
            start_quiets();
            [[fallthrough]];
        case Stage::QUIETS:
            // sorted whole: taken in list order
            while (!list_.done()) {
                if (TIMEOUT) return interrupt();
                const Move m = list_.moves[list_.at++];
                if (move_id(m) != hash_id_) return m;
            }
            stage_ = Stage::DEFERRED;
            [[fallthrough]];
        case Stage::DEFERRED:
            if (deferred_at_ < deferred_count_) {
                if (TIMEOUT) return interrupt();
                return deferred_[deferred_at_++];
            }
            stage_ = Stage::DONE;
            [[fallthrough]];
        case Stage::DONE:
            break;
    }
    return 0;
}
