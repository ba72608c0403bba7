// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard protocol: feature lines, the time budget, user moves and engine moves, force
// mode, results, and the moves the engine refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "book/polyglot_key.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/notation.h"
#include "frontend/xboard/xboard.h"
#include "search/limits.h"
#include "support/diagrams.h"
#include "support/engine.h"
#include "support/engine_name.h"

namespace {

// PLY SCORE TIME NODES and the principal variation, its first move the one the line is about.
const std::regex INFO_LINE(R"((\d+) (-?\d+) (\d+) (\d+) ([a-h][1-8][a-h][1-8][nbrq]?)( [a-h][1-8][a-h][1-8][nbrq]?)*)");

std::vector<std::string> slice(const std::vector<std::string>& v, size_t at, size_t n) {
    if (at >= v.size()) return {};
    return {v.begin() + long(at), v.begin() + long(std::min(at + n, v.size()))};
}

size_t count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

// The diagram with a plain move (no castling, en passant or promotion) made on it.
std::vector<std::string> diagram_after(std::vector<std::string> d, const std::string& move) {
    auto cell = [&](int file, int rank) -> char& { return d[size_t(9 - rank)][size_t(3 + file)]; };
    char& from = cell(move[0] - 'a', move[1] - '0');
    cell(move[2] - 'a', move[3] - '0') = from;
    from = '-';
    return d;
}

TEST(Xboard, FeatureLines) {
    RunResult r = run_quill("xboard\nprotover 2\nquit\n");
    const std::vector<std::string> lines = split_lines(r.out);
    const std::vector<std::string> expected = {
        "> ",
        "feature done=0",
        "feature myname=\"" EXPECTED_ENGINE_NAME "\"",
        "feature reuse=1",
        "feature setboard=1",
        "feature memory=1",
        "feature smp=1",
        "feature usermove=1",
        "feature san=0",
        "feature time=1",
        "feature debug=1",
        // the settings xboard has no command for, as its Engine Settings dialog shows them
        "feature option=\"UCI_LimitStrength -check 0\"",
        "feature option=\"UCI_Elo -spin 1830 840 1830\"",
        "feature option=\"OwnBook -check 1\"",
        "feature option=\"Clear Hash -button\"",
        "feature option=\"Style -combo Classic /// Full\"",
        "feature variants=\"normal,fischerandom\"",
        "feature done=1"};
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(slice(lines, lines.size() - expected.size(), expected.size()), expected);
}

// Sessions that end in one engine reply, and the iterations its search completes: with no
// clock command the default budget searches; a clock at zero completes none.
TEST(TimeControl, BudgetDecidesWhetherTheSearchRuns) {
    const struct {
        const char* clocks;
        int iterations;
    } cases[] = {
        {"sd 2\n", 2},                       // no clock yet: a few seconds a move
        {"level 40 0:30 0\nsd 2\n", 2},      // 30 seconds for 40 moves is time enough
        {"level 40 5 0\ntime 0\n", 0},
        {"level 40 5 0\ntime 30000\nsd 2\n", 2},
        // a clock that is no number is refused: the one before it holds
        {"level 40 5 0\ntime 0\ntime inf\n", 0},
        {"level 40 5 0\ntime 0\ntime 1e9\nlevel 40 x 0\nst inf\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clocks);
        std::vector<std::string> out = xboard_session(std::string("new\n") + c.clocks + "usermove e2e4\n");
        int last_iteration = 0;
        for (const std::string& l : out) {
            std::smatch m;
            if (std::regex_match(l, m, INFO_LINE)) last_iteration = std::stoi(m[1]);
        }
        EXPECT_EQ(last_iteration, c.iterations);
        EXPECT_EQ(count_prefix(out, "move "), 1u);
        EXPECT_EQ(out.back() == "eval score = -32000", c.iterations == 0) << out.back();
    }
}

TEST(Xboard, UserMoveIsAnsweredWithBoardMoveAndEval) {
    std::vector<std::string> out = xboard_session("new\nlevel 40 5 0\nsd 3\nusermove e2e4\n");
    EXPECT_EQ(slice(out, 0, 9), START_DIAGRAM);
    EXPECT_EQ(slice(out, 9, 9), AFTER_E2E4);
    ASSERT_GT(out.size(), 20u);
    EXPECT_EQ(out[18], "# no book.bin found");
    EXPECT_EQ(out[19], "depth score time nodes move");
    size_t i = 20;
    std::smatch last;
    while (i < out.size() && std::regex_match(out[i], last, INFO_LINE)) i++;
    ASSERT_GT(i, 20u);
    ASSERT_TRUE(std::regex_match(out[i - 1], last, INFO_LINE));
    EXPECT_EQ(last[1], "3");
    const std::string reply = last[5];
    EXPECT_EQ(slice(out, i, 9), diagram_after(AFTER_E2E4, reply));
    const std::vector<std::string> tail = {"move " + reply + " ", "", "eval score = " + std::string(last[2])};
    EXPECT_EQ(slice(out, i + 9, 10), tail);
}

TEST(Xboard, GoMovesWithoutBoardOrEvalThenUserMovesAreAnswered) {
    std::vector<std::string> out = xboard_session("new\nlevel 40 5 0\nsd 2\ngo\nusermove g8f6\n");
    EXPECT_EQ(slice(out, 0, 9), START_DIAGRAM);
    EXPECT_EQ(out[9], "# no book.bin found");
    EXPECT_EQ(out[10], "depth score time nodes move");
    size_t i = 11;
    while (i < out.size() && std::regex_match(out[i], INFO_LINE)) i++;
    ASSERT_LT(i + 1, out.size());
    EXPECT_EQ(out[i].rfind("move ", 0), 0u);
    EXPECT_EQ(out[i + 1], "###ABCDEFGH###");  // the next diagram is the user move's
    EXPECT_EQ(count_prefix(out, "move "), 2u);
    EXPECT_EQ(count_prefix(out, "eval score = "), 1u);
    EXPECT_EQ(out[out.size() - 2], "");
}

// "go" plays the side to move, unless the last move on the board is the engine's own answer
// with nothing made since: it never answers twice.
TEST(Xboard, GoFlows) {
    const struct {
        const char* commands;
        size_t searches;
        bool last_for_white;  // the side of the engine's last move
    } cases[] = {
        {"usermove e2e4\nforce\nusermove g1f3\ngo\n", 2, false},  // the user switched sides
        {"usermove e2e4\nforce\ngo\n", 1, false},                 // the answer is the last move
        {"usermove e2e4\ngo\n", 1, false},
        {"usermove e2e4\nforce\nusermove g1f3\ngo\ngo\n", 3, true},
        {"go\ngo\n", 2, false},                                  // a "go" move is not an answer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        std::vector<std::string> out = xboard_session(std::string("new\nlevel 40 5 0\nsd 2\n") + c.commands);
        EXPECT_EQ(count_prefix(out, "depth score"), c.searches);
        std::string last;
        for (const std::string& l : out)
            if (l.rfind("move ", 0) == 0) last = l.substr(5);
        EXPECT_EQ(count_prefix(out, "move "), c.searches);
        ASSERT_GE(last.size(), 4u);
        // the piece on its from-square in the last diagram before the last search
        size_t h = out.size();
        while (h > 0 && out[h - 1] != "depth score time nodes move") h--;
        size_t d = h;
        while (d > 0 && out[d - 1] != "###ABCDEFGH###") d--;
        ASSERT_GT(d, 0u);
        const char piece = out[d - 1 + size_t(9 - (last[1] - '0'))][size_t(3 + last[0] - 'a')];
        EXPECT_EQ(std::isupper(static_cast<unsigned char>(piece)) != 0, c.last_for_white) << last;
    }

    // forced from the set-up: both moves made unanswered, go plays White's second move, and
    // the next user move is answered
    std::vector<std::string> b =
        xboard_session("new\nlevel 40 5 0\nsd 2\nforce\nusermove e2e4\nusermove e7e5\ngo\nusermove b8c6\n");
    EXPECT_EQ(slice(b, 9, 9), AFTER_E2E4);
    EXPECT_EQ(slice(b, 18, 9), diagram_after(AFTER_E2E4, "e7e5"));
    EXPECT_EQ(b[27], "# no book.bin found");
    std::vector<std::string> moves;
    for (const std::string& l : b)
        if (l.rfind("move ", 0) == 0) moves.push_back(l.substr(5));
    ASSERT_EQ(moves.size(), 2u);
    const std::vector<std::string> after = diagram_after(AFTER_E2E4, "e7e5");
    const char mover = after[size_t(9 - (moves[0][1] - '0'))][size_t(3 + moves[0][0] - 'a')];
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(mover))) << moves[0];
    EXPECT_EQ(count_prefix(b, "eval score = "), 1u);
}

TEST(Xboard, ResultAfterAMate) {
    const std::string mate = "setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\nlevel 40 5 0\nsd 3\ngo\n";
    std::vector<std::string> out = xboard_session(mate + "result\nresult 1-0 {White mates}\n");
    const std::vector<std::string> tail = {"move a1a8 ", "", "computer mates"};
    EXPECT_EQ(slice(out, out.size() - 3, 3), tail);

    out = xboard_session("new\nlevel 40 5 0\nsd 1\ngo\nresult 1-0\n");
    EXPECT_EQ(out.back().rfind("move ", 0), 0u);
}

// Text that is not a legal move changes nothing: the next move is made on the same board.
TEST(Xboard, RefusedUserMoves) {
    const std::string long_text(240, 'x');
    const struct {
        std::string line;
        std::string reply;  // "" when nothing is printed
    } cases[] = {
        {"usermove e2e5", "Illegal move: e2e5"},
        {"usermove xyz", "Illegal move: xyz"},
        {"usermove e7e5", "Illegal move: e7e5"},  // the side not to move
        {"usermove e1g1", "Illegal move: e1g1"},
        {"usermove i9a1", "Illegal move: i9a1"},
        {"usermove " + long_text, "Illegal move: " + long_text},
        {"usermove", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        std::vector<std::string> out = xboard_session("new\nforce\n" + c.line + "\nusermove e2e4\n");
        std::vector<std::string> expected = START_DIAGRAM;
        if (!c.reply.empty()) expected.push_back(c.reply);
        expected.insert(expected.end(), AFTER_E2E4.begin(), AFTER_E2E4.end());
        EXPECT_EQ(out, expected);
    }

    // an under-promotion is legal where the queen promotion is
    std::vector<std::string> promo = xboard_session("setboard 4k3/P7/8/8/8/8/8/4K3 w - - 0 1\nforce\nusermove a7a8n\n");
    ASSERT_GE(promo.size(), 11u);
    EXPECT_EQ(promo[10], "#8 N---k---");
}

// The generators castle under stricter conditions than chess (the rook's corner, and b1/b8 on
// the queen side, free of attack too), but an opponent's castling follows the rules of chess:
// refusing it would put the engine's board out of step with the front end's.
TEST(Xboard, OpponentCastlingFollowsTheRulesOfChess) {
    const struct {
        const char* fen;
        const char* move;
        bool legal;
        const char* why;
    } cases[] = {
        {"4k3/8/8/5b2/8/8/8/R3K2R w KQ - 0 1", "e1c1", true, "b1 attacked"},
        {"4k3/8/8/5b2/8/8/8/R3K2R w KQ - 0 1", "e1g1", true, "king side untouched"},
        {"r3k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true, "rook's corner attacked"},
        {"r3k2r/8/8/8/5B2/8/8/4K3 b kq - 0 1", "e8c8", true, "b8 attacked"},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false, "through check on d1"},
        {"3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true, "the other side is free"},
        {"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false, "out of check"},
        {"6rk/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false, "into check"},
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1g1", false, "no right"},
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1", false, "b1 occupied"},
        {"4k3/8/8/8/8/8/8/4K2R w KQ - 0 1", "e1c1", false, "no rook on a1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_position(c.fen);
        const Move m = legal_user_move(move_parser(c.move, BINDEX, SOM));
        EXPECT_EQ(m != 0, c.legal);
        if (!m) continue;
        const int e = SOM == WHITE ? 4 : 60, to = sq_to(m), rook_to = to > e ? to - 1 : to + 1;
        domove(BOARD, BINDEX, m, SOM, 1, 0);
        EXPECT_EQ(BINDEX[to], uint64_t(KING));
        EXPECT_EQ(BINDEX[rook_to], uint64_t(ROOK));
        EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, 1 - SOM, m));
    }
}

TEST(Xboard, MovesBeforeAnyNewStartFromTheInitialPosition) {
    for (const char* command : {"usermove e2e4\n", "go\n"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> out = xboard_session(std::string("level 40 5 0\nsd 1\n") + command);
        EXPECT_EQ(slice(out, 0, 9), START_DIAGRAM);
        EXPECT_EQ(count_prefix(out, "move "), 1u);
    }
}

TEST(Xboard, AGameOfAnyLengthKeepsTakingMoves) {
    std::string commands = "new\nforce\n";
    for (int i = 0; i < 1200 / 4; i++) commands += "usermove g1f3\nusermove g8f6\nusermove f3g1\nusermove f6g8\n";
    std::vector<std::string> out = xboard_session(commands + "sd 2\nusermove e2e4\ngo\n");
    EXPECT_EQ(count_prefix(out, "Error"), 0u);
    EXPECT_EQ(count_prefix(out, "Illegal"), 0u);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().rfind("move ", 0), 0u) << out.back();
}

}  // namespace
