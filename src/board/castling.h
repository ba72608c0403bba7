// SPDX-License-Identifier: GPL-3.0-or-later
// Where the castling rooks of the game stand, what ends each right, and which castling rule
// the generators follow.
#pragma once

#include <cstdint>

#include "board/types.h"

/*
 * Two castling rules:
 *   - the engine's own, in standard chess: the king from e1/e8 to g or c, the rook from its
 *     corner, under stricter conditions than the rules (the corner, and b1/b8 on the queen
 *     side, free of attack too), and queen promotions only; the move is the king's two-square
 *     step (e1g1);
 *   - the rules of chess in full (a Chess960 game, and "go perft" in any game): king and rook
 *     anywhere on the back rank, O-O ends with the king on g and the rook on f, O-O-O with
 *     the king on c and the rook on d; promotions to all four pieces. The move is written as
 *     the king taking its own rook: sq_from the king, sq_to the rook, and sq_capture equal to
 *     sq_from, which no other move has.
 */

// Rights by index, in the bit order of the castle word.
constexpr int RIGHT_WK = 0, RIGHT_WQ = 1, RIGHT_BK = 2, RIGHT_BQ = 3;
constexpr int CASTLE_RIGHT_COUNT = 4;

constexpr inline int right_side(int right) { return right >> 1; }
constexpr inline bool right_king_side(int right) { return (right & 1) == 0; }

struct CastlingLayout {
    int8_t rook[CASTLE_RIGHT_COUNT];             // each right's rook square, -1 when it has none
    Bitboard must_be_empty[CASTLE_RIGHT_COUNT];  // squares king and rook pass or reach, less both
    Bitboard king_path[CASTLE_RIGHT_COUNT];      // from the king's square to its destination
    uint8_t lost[64];                            // rights a move from or to the square ends
    bool chess960;                               // the game is Chess960
    bool full_rules;                             // the generators follow the rules in full
};

// The game's castling; every search thread has a copy, as of its position.
extern constinit thread_local CastlingLayout CASTLING;

// The standard arrangement (king e1/e8, rooks on the corners) under the engine's rule.
CastlingLayout standard_castling();

// Lays out the castling of a position just set up in board/bindex: rook[r] is the square of
// right r's rook, -1 for none. A right stays only when its king stands on the back rank with
// the rook beside it on its wing (in standard chess: the king on e1/e8, the rook on its
// corner); the others are cleared from the castle word. Chess960 games follow the full rules.
void set_castling(Bitboard* board, const uint64_t* bindex, const int rook[CASTLE_RIGHT_COUNT], bool chess960);

// Where the king and rook of a castling in the king-takes-rook form end.
constexpr inline int castling_king_to(Move m) {
    return (sq_from(m) & 56) | (sq_to(m) > sq_from(m) ? 6 : 2);
}
constexpr inline int castling_rook_to(Move m) {
    return (sq_from(m) & 56) | (sq_to(m) > sq_from(m) ? 5 : 3);
}
constexpr inline Move make_castling(int king, int rook, int rights) {
    return make_move(king, rook, king, KING, KING, EMPTY, rights);
}

// The generators follow the full rules while it lives ("go perft" in a standard game).
class FullRulesScope {
public:
    FullRulesScope() : saved_(CASTLING.full_rules) { CASTLING.full_rules = true; }
    ~FullRulesScope() { CASTLING.full_rules = saved_; }
    FullRulesScope(const FullRulesScope&) = delete;
    FullRulesScope& operator=(const FullRulesScope&) = delete;

private:
    bool saved_;
};
