// SPDX-License-Identifier: GPL-3.0-or-later
// Positions set up by "setboard" and UCI "position fen": the en-passant field gives the last
// move, so the capture is generated and accepted and the key follows; and a text that is not a
// chess position is refused with the position before it left in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "board/snapshot.h"
#include "book/polyglot_key.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/fen_check.h"
#include "frontend/game/notation.h"
#include "frontend/xboard/xboard.h"
#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

const char* const F6_FEN = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

bool generates(const char* move_text) {
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    const Move wanted = move_id(move_parser(move_text, BINDEX, SOM));
    for (int i = 0; i < n; i++)
        if (move_id(list[i]) == wanted) return true;
    return false;
}

size_t count_line(const std::vector<std::string>& lines, const std::string& text) {
    size_t n = 0;
    for (const std::string& l : lines) n += l == text;
    return n;
}

std::string last_starting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::string last;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) last = l.substr(prefix.size());
    return last;
}

}  // namespace

TEST(EnPassantField, GivesTheDoubleStepAsLastMove) {
    init_engine_for_tests();
    const struct {
        const char* fen;
        const char* capture;  // nullptr: the field implies no move
    } cases[] = {
        {F6_FEN, "e5f6"},
        {"8/8/8/3pP3/8/8/8/4K2k w - d6", "e5d6"},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3"},
        {"4k3/8/8/6pP/8/8/8/4K3 w - g6 0 1", "h5g6"},        // the edge file
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", nullptr},       // no pawn can take
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        cmd_setboard("setboard", c.fen);
        EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, SOM, last_move));
        EXPECT_EQ(Hash_Stack[0], BOARD[KEY_WORD]);
        if (!c.capture) {
            EXPECT_EQ(last_move, 0u);
            continue;
        }
        ASSERT_TRUE(is_double_push(last_move));
        EXPECT_TRUE(generates(c.capture));
        const Move m = legal_user_move(move_parser(c.capture, BINDEX, SOM));
        ASSERT_NE(m, 0u);
        EXPECT_EQ(sq_capture(m), sq_to(last_move));
    }
}

// The en-passant term leaves the key after one move, so a position met again has its own key.
TEST(EnPassantField, KeyFollowsTheGame) {
    init_engine_for_tests();
    std::string plain = F6_FEN;
    plain.replace(plain.find(" f6 "), 4, " - ");
    cmd_setboard("setboard", plain.c_str());
    const uint64_t without_term = BOARD[KEY_WORD];
    cmd_setboard("setboard", F6_FEN);
    EXPECT_NE(BOARD[KEY_WORD], without_term);
    cmd_force("force", "");
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) cmd_usermove("usermove", m);
    EXPECT_EQ(PLY, 4);
    EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, SOM, last_move));
    EXPECT_EQ(BOARD[KEY_WORD], without_term);
    EXPECT_FALSE(generates("e5f6"));  // the chance has passed
}

TEST(EnPassantField, CaptureAcceptedThroughBothProtocols) {
    std::vector<std::string> x = split_lines(run_quill(std::string("xboard\nsetboard ") + F6_FEN +
                                                       "\nforce\nusermove e5f6\nquit\n").out);
    EXPECT_EQ(last_starting(x, "Illegal move"), "");
    ASSERT_GE(x.size(), 6u);
    EXPECT_EQ(x[x.size() - 6], "#6 -----P--");
    EXPECT_EQ(x[x.size() - 5], "#5 ---p----");

    PipedQuill u;
    u.send("uci");
    u.send(std::string("position fen ") + F6_FEN + " moves e5f6 e7f6");
    u.send("go depth 1");
    const std::vector<std::string> lines = u.read_until("bestmove ");
    EXPECT_EQ(last_starting(lines, "info string"), "");
    EXPECT_NE(last_starting(lines, "bestmove "), "");
    EXPECT_NE(last_starting(lines, "bestmove "), "0000");
    u.send("quit");
    EXPECT_EQ(u.wait_exit(), 0);
}

// Texts that are no position, and the reason each is refused with.
const struct Refused {
    const char* fen;
    const char* reason;
} REFUSED[] = {
    {"garbage", "g is not a piece letter or a digit"},
    {"", "empty"},
    {"8/8/8/8/8/8/8/8 w - - 0 1", "no white king"},
    {"4k3/8/8/8/8/8/8/8 w - - 0 1", "no white king"},
    {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "2 white kings"},
    {"3kk3/8/8/8/8/8/8/4K3 b - - 0 1", "2 black kings"},
    {"8/8/8/8/8/8/8/4K3 w - - 0 1", "no black king"},
    {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "black is in check with white to move"},
    {"8/8/8/8/8/8/8/3Kk3 b - - 0 1", "white is in check with black to move"},
    {"4k2P/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn on the first or last rank"},
    {"4k3/8/8/8/8/8/8/p3K3 b - - 0 1", "a pawn on the first or last rank"},
    // the placement: letters, ranks of eight squares, eight ranks
    {"rnbqkXnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "X is not a piece letter or a digit"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w Qkq - 0 1", "rank 1 has 7 squares"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", "rank 1 has 9 squares"},
    {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7 has 7 squares"},
    {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "9 is not a piece letter or a digit"},
    {"rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNRk w KQkq - 0 1", "rank 1 has 9 squares"},
    {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "only 7 ranks"},
    {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 ranks"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", "more than 8 ranks"},
    // the side to move
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "side to move x is not w or b"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR white KQkq - 0 1", "side to move white is not w or b"},
    // the en-passant square: a square, passed by a pawn of the side not to move just now
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e9 0 1", "en passant field e9 is not a square"},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e33 0 1", "en passant field e33 is not a square"},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e6 0 1",
     "en passant square e6 is not behind a pawn that just moved two"},
    {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "en passant square d6 is not behind a pawn that just moved two"},
    {"4k3/8/3p4/3pP3/8/8/8/4K3 w - d6 0 1", "en passant square d6 is not behind a pawn that just moved two"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "en passant square d3 is not behind a pawn that just moved two"},
    {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", "en passant square d6 is not behind a pawn that just moved two"},
    // the counters, and nothing after them
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -5 x", "half-move clock -5 is not a number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 x", "move number x is not a number"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 e4", "text after the move number: e4"},
};

// Taken as before: fields missing after the placement, the castling field whatever it holds
// (letters of rights without their rook, the rook files of Chess960), a counter of 0.
const char* const TAKEN[] = {
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/8/8/8/8/K1k5 w - - 0 1",
    F6_FEN,
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1",
    "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w XYZKQkq - 0 0",
    "4k3/8/8/3p4/8/8/8/4K3 w - d6 99 200",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "\t4k3/8/8/8/8/8/4P3/4K3  w  -  -  0  1 \r\n",
};

TEST(RefusedPosition, LeavesThePositionAsItWas) {
    init_engine_for_tests();
    for (const Refused& r : REFUSED) {
        SCOPED_TRACE(r.fen);
        cmd_setboard("setboard", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
        cmd_force("force", "");
        cmd_usermove("usermove", "e8d8");
        const BoardSnapshot before = snapshot();
        const int ply = PLY, side = SOM;
        const Move last = last_move;
        EXPECT_EQ(fen_fault(r.fen, SOM), r.reason);
        cmd_setboard("setboard", r.fen);
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(PLY, ply);
        EXPECT_EQ(SOM, side);
        EXPECT_EQ(last_move, last);
    }
    for (const char* fen : TAKEN) EXPECT_EQ(fen_fault(fen, WHITE), "") << fen;
}

// A refused position answers so the user sees it, and the game goes on from where it was:
// "go" still moves, for the side to move before the refused text.
TEST(RefusedPosition, TranscriptsInBothProtocols) {
    for (const Refused& r : REFUSED) {
        SCOPED_TRACE(r.fen);
        const std::vector<std::string> x = split_lines(
            run_quill(std::string("xboard\nnew\nforce\nusermove e2e4\nsetboard ") + r.fen + "\nsd 2\ngo\nquit\n").out);
        const auto refusal = std::find(x.begin(), x.end(), std::string("# invalid FEN: ") + r.reason);
        ASSERT_NE(refusal, x.end());
        ASSERT_NE(refusal + 1, x.end());
        EXPECT_EQ(refusal[1], "tellusererror Illegal position");
        EXPECT_EQ(count_line(x, "tellusererror Illegal position"), 1u);
        const std::string move = last_starting(x, "move ");
        ASSERT_GE(move.size(), 4u);
        EXPECT_TRUE(move[1] == '7' || move[1] == '8') << move;  // Black's first move

        PipedQuill u;
        u.send("uci");
        u.send("position startpos moves e2e4");
        std::vector<std::string> lines;
        for (const std::string& args : {std::string(r.fen), std::string(r.fen) + " moves e2e4"}) {
            u.send("position fen " + args);
            u.send("go depth 2");
            for (const std::string& l : u.read_until("bestmove ")) lines.push_back(l);
            const std::string best = last_starting(lines, "bestmove ");
            ASSERT_GE(best.size(), 4u);
            EXPECT_TRUE(best[1] == '7' || best[1] == '8') << best;
        }
        EXPECT_EQ(count_line(lines, std::string("info string invalid FEN: ") + r.reason), 2u);
        EXPECT_EQ(last_starting(lines, "info string "), std::string("invalid FEN: ") + r.reason);
        u.send("quit");
        EXPECT_EQ(u.wait_exit(), 0);
    }
}
