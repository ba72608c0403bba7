// SPDX-License-Identifier: GPL-3.0-or-later
// "position": the board, the keys on Hash_Stack and the last move after a list of moves.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "board/types.h"
#include "frontend/commands.h"
#include "frontend/game/game_record.h"
#include "frontend/uci/uci.h"
#include "support/engine.h"

namespace {

// Runs uci_position in the test process and checks the engine globals it leaves behind. One test
// compares each move list with the FEN of the position it should reach; both are loaded into the
// same globals, so the first result is copied into a Snapshot before the second load. The other
// two tests read Hash_Stack and last_move directly.
struct Snapshot {
    // Word KEY_WORD is included, hence the + 1, so comparing two boards also compares their
    // position keys.
    std::array<Bitboard, KEY_WORD + 1> board;
    std::array<uint64_t, 64> bindex;
    int side;
};

Snapshot snapshot() {
    Snapshot s;
    for (int w = 0; w <= KEY_WORD; w++) s.board[w] = BOARD[w];
    for (int sq = 0; sq < 64; sq++) s.bindex[sq] = BINDEX[sq];
    s.side = SOM;
    return s;
}

}  // namespace

TEST(UciPosition, MovesReachTheSamePositionAsItsFen) {
    struct Row {
        const char* args;
        // Counts the moves played, not those listed: "e2e4 e2e4 d7d5" gives 1, because the second
        // e2e4 finds no pawn on e2.
        int ply;
        const char* fen;
    };
    const Row rows[] = {
        {"startpos", 0, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", 7,
         "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"},
        {"fen r3k3/8/8/8/8/8/8/4K3 b q - 0 1 moves e8c8", 1, "2kr4/8/8/8/8/8/8/4K3 w - - 1 2"},
        {"fen 4k3/8/8/8/8/8/8/4K2R w K - moves e1g1", 1, "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
        // the double step leaves an en-passant key term, and the capture is then legal
        {"startpos moves e2e4 a7a6 e4e5 d7d5", 4, "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"},
        {"startpos moves e2e4 a7a6 e4e5 d7d5 e5d6", 5, "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8q", 1, "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n", 1, "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"fen 3rk3/2P5/8/8/8/8/8/4K3 w - - 0 1 moves c7d8r", 1, "3Rk3/8/8/8/8/8/8/4K3 b - - 0 1"},
        // an illegal move ends the list; the moves before it stand
        {"startpos moves e2e4 e2e4 d7d5", 1, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
    };
    init_engine_for_tests();
    for (const Row& r : rows) {
        uci_position(r.args);
        const Snapshot got = snapshot();
        // Ply and top key must be read before set_position loads the expected position.
        const int ply = PLY;
        const uint64_t top = Hash_Stack[PLY];
        set_position(r.fen);
        const Snapshot want = snapshot();
        EXPECT_EQ(ply, r.ply) << r.args;
        EXPECT_EQ(got.board, want.board) << r.args;
        EXPECT_EQ(got.bindex, want.bindex) << r.args;
        EXPECT_EQ(got.side, want.side) << r.args;
        EXPECT_EQ(top, want.board[KEY_WORD]) << r.args;
    }
}

TEST(UciPosition, RecordsEveryKeyOfTheGameForRepetitions) {
    init_engine_for_tests();
    uci_position("startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
    // Stops the test here on a wrong ply, since the checks below index the stack up to 8.
    ASSERT_EQ(PLY, 8);
    // The knights are home again after every four plies, so entries 0, 4 and 8 match, as do 1 and
    // 5, both after g1f3.
    EXPECT_EQ(Hash_Stack[0], Hash_Stack[4]);
    EXPECT_EQ(Hash_Stack[4], Hash_Stack[8]);
    EXPECT_EQ(Hash_Stack[1], Hash_Stack[5]);
    EXPECT_NE(Hash_Stack[0], Hash_Stack[1]);
    EXPECT_EQ(Hash_Stack[8], BOARD[KEY_WORD]);
}

TEST(UciPosition, KeepsTheLastMoveForEnPassant) {
    init_engine_for_tests();
    uci_position("startpos moves e2e4 a7a6 e4e5 f7f5");
    // Squares count from a1 = 0 along each rank: f7 is 6 * 8 + 5 = 53, f5 is 4 * 8 + 5 = 37.
    EXPECT_EQ(sq_from(last_move), 53);  // f7
    EXPECT_EQ(sq_to(last_move), 37);    // f5
    // Without moves, nothing may remain of the f7f5 set by the previous command.
    uci_position("startpos");
    EXPECT_EQ(last_move, Move(0));
}
