// SPDX-License-Identifier: GPL-3.0-or-later
// Perft divided by root move: every legal root move once, counts that add up to the perft
// count, and a count that a stop abandons.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/snapshot.h"
#include "frontend/game/notation.h"
#include "support/engine.h"
#include "support/move_word.h"

namespace {

std::map<std::string, uint64_t> divide(int depth, Move last_move = 0) {
    RootMoveLeaves counts[MAX_MOVES];
    const int n = perft_divide(SOM, depth, last_move, counts);
    std::map<std::string, uint64_t> by_move;
    for (int i = 0; i < n; i++) EXPECT_TRUE(by_move.emplace(move_word(counts[i].move), counts[i].leaves).second);
    return by_move;
}

// Plays the moves from the start position; the last one made.
Move play(std::initializer_list<const char*> moves) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Move last = 0;
    for (const char* text : moves) {
        Move list[MAX_MOVES];
        const int n = genmoves_general(BOARD, BINDEX, list, SOM, last);
        const Move parsed = move_parser(text, BINDEX, SOM);
        Move m = 0;
        for (int i = 0; i < n; i++)
            if (move_id(list[i]) == move_id(parsed)) m = list[i];
        domove(BOARD, BINDEX, m, SOM, 1, last);
        last = m;
        SOM = 1 - SOM;
    }
    return last;
}

}  // namespace

// The start position at depth 3, move by move, as an independent counter gives it.
TEST(Divide, StartPositionDepthThree) {
    play({});
    const std::map<std::string, uint64_t> expected = {
        {"a2a3", 380}, {"b2b3", 420}, {"c2c3", 420}, {"d2d3", 539}, {"e2e3", 599}, {"f2f3", 380}, {"g2g3", 420},
        {"h2h3", 380}, {"a2a4", 420}, {"b2b4", 421}, {"c2c4", 441}, {"d2d4", 560}, {"e2e4", 600}, {"f2f4", 401},
        {"g2g4", 421}, {"h2h4", 420}, {"b1a3", 400}, {"b1c3", 440}, {"g1f3", 440}, {"g1h3", 400}};
    EXPECT_EQ(divide(3), expected);
}

// Positions with en passant (from the move that made it possible), castling and promotion:
// one entry per legal move, counts that sum to perft's, the position left as it was.
TEST(Divide, AddsUpToPerft) {
    const struct {
        const char* fen;  // null: the start position after e2e4 d7d5 e4e5 f7f5, e5f6 possible
        int depth;
    } cases[] = {
        {nullptr, 3},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
        {"8/2P5/8/8/8/8/5k2/K7 w - - 0 1", 4},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen ? c.fen : "after e2e4 d7d5 e4e5 f7f5");
        Move last = 0;
        if (c.fen) {
            set_position(c.fen);
        } else {
            last = play({"e2e4", "d7d5", "e4e5", "f7f5"});
        }
        const BoardSnapshot before = snapshot();
        const std::map<std::string, uint64_t> by_move = divide(c.depth, last);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(int(by_move.size()), count_legal_moves(BOARD, BINDEX, SOM, last));
        if (!c.fen) { EXPECT_EQ(by_move.count("e5f6"), 1u); }
        uint64_t sum = 0;
        for (const auto& [move, leaves] : by_move) sum += leaves;
        EXPECT_EQ(sum, perft(SOM, c.depth, last));
    }
}

TEST(Divide, NoEntriesAtDepthZeroOrWithoutMoves) {
    play({});
    EXPECT_TRUE(divide(0).empty());
    EXPECT_TRUE(divide(-3).empty());
    set_position("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // mated
    EXPECT_TRUE(divide(3).empty());
}

TEST(Divide, AStopAbandonsTheCount) {
    play({});
    const BoardSnapshot before = snapshot();
    const std::atomic<bool> stop{true};
    RootMoveLeaves counts[MAX_MOVES];
    EXPECT_EQ(perft_divide(SOM, 5, 0, counts, &stop), -1);
    EXPECT_TRUE(snapshot() == before);
    bool stopped = false;
    perft(SOM, 5, 0, &stop, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(snapshot() == before);
    const std::atomic<bool> go_on{false};
    EXPECT_EQ(perft_divide(SOM, 2, 0, counts, &go_on), 20);
    EXPECT_EQ(perft(SOM, 3, 0, &go_on, &stopped), 8902u);
    EXPECT_FALSE(stopped);
}
