// SPDX-License-Identifier: GPL-3.0-or-later
// What xboard shows of the engine's thinking: mate scores in the protocol's mate convention,
// bound lines marked, thinking output switched by "post" and "nopost", and user moves with
// text after their squares refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/diagrams.h"
#include "support/engine.h"
#include "support/search_lines.h"

namespace {

size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    size_t n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
}

}  // namespace

// Mates are 100000 + N for a mate in N moves and -100000 - N for being mated in N; the score
// of a bound line is the score beaten, a lower bound: its line ends with "!". The "eval score"
// line and the result's mate test keep the search's own scores.
TEST(XboardThinking, MateScoresAndBoundLines) {
    const struct {
        const char* commands;
        std::vector<std::string> lines;
        std::vector<std::string> after;  // lines that follow the search
    } cases[] = {
        {"setboard k7/8/1K6/8/8/8/8/7R w - - 0 1\nsd 3\ngo\n",
         {"1 620 _ 13 h1h8!", "1 100001 _ 21 h1h8", "2 100001 _ 41 h1h8", "3 100001 _ 61 h1h8"}, {}},
        {"setboard k7/8/2K5/8/8/8/8/7R w - - 0 1\nsd 4\ngo\n",
         {"1 630 _ 23 h1d1", "2 630 _ 130 h1d1 a8a7", "3 635 _ 412 c6c7!", "3 100002 _ 434 c6c7 a8a7 h1a1",
          "4 100002 _ 495 c6c7 a8a7 h1a1"},
         {}},
        {"setboard k7/8/1K6/8/8/8/8/7R b - - 0 1\nsd 3\ngo\n",
         {"1 -610 _ 1 a8b8", "2 -100001 _ 18 a8b8 h1h8", "3 -100001 _ 20 a8b8 h1h8"}, {}},
        // the engine mates as Black, counted from the game's ply
        {"setboard 7r/8/8/8/8/2k5/8/K7 w - - 0 1\nsd 4\nusermove a1b1\nresult 0-1\n",
         {"1 630 _ 22 h8h2", "2 625 _ 70 h8h1!", "2 630 _ 135 h8h1 b1a2 h1h2 a2a1", "3 635 _ 416 h8a8!",
          "3 100002 _ 440 h8a8 b1c1 a8a1", "4 100002 _ 498 h8a8 b1c1 a8a1"},
         {"eval score = 31996", "computer mates"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const std::vector<std::string> out = xboard_session(c.commands);
        EXPECT_EQ(masked_xboard_lines(out), c.lines);
        for (const std::string& l : c.after) EXPECT_EQ(count_of(out, l), 1u) << l;
    }
}

// A game search from the opening: each move that beats the best in its null-window test is
// shown with the score it beat and "!", then with its whole line once its re-search is done.
TEST(XboardThinking, FailHighLinesEndWithAnExclamationMark) {
    const std::vector<std::string> expected = {
        "1 60 _ 20 g1f3",
        "2 0 _ 100 g1f3 g8f6",
        "3 60 _ 693 g1f3 g8f6 b1c3",
        "4 0 _ 1471 g1f3 g8f6 b1c3 b8c6",
        "5 27 _ 3262 g1f3 g8f6 b1c3 b8c6 e2e3",
        "6 0 _ 16063 g1f3 g8f6 b1c3 b8c6 e2e3 d7d6",
        "7 22 _ 24216 g1f3 g8f6 b1c3 b8c6 e2e3 d7d6 g2g3",
        "8 3 _ 53585 b1c3!",
        "8 4 _ 75733 b1c3 g8f6 e2e4 b8c6 d2d4 d7d5",
        "9 10 _ 139792 g1f3!",
        "9 13 _ 172323 g1f3 g8f6 b1c3 d7d6 e2e4 e7e5 d2d4 b8c6 g2g3",
    };
    const std::vector<std::string> out = xboard_session("new\nsd 9\ngo\n");
    EXPECT_EQ(masked_xboard_lines(out), expected);
    EXPECT_EQ(count_of(out, "move g1f3 "), 1u);
}

// "nopost" (xboard's Show Thinking off) silences the header and the search lines of games and
// analyses until "post"; the moves and the eval line stay.
TEST(XboardThinking, PostAndNopostSwitchTheSearchLines) {
    const struct {
        const char* commands;
        bool shown;
    } cases[] = {
        {"new\nsd 3\nusermove e2e4\n", true},  // thinking is on by default
        {"new\nnopost\nsd 3\nusermove e2e4\n", false},
        {"new\nnopost\npost\nsd 3\nusermove e2e4\n", true},
        {"new\nsd 3\nnopost\ngo\npost\nusermove g8f6\n", true},  // the second search only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const std::vector<std::string> out = xboard_session(c.commands);
        EXPECT_EQ(masked_xboard_lines(out).size(), c.shown ? 3u : 0u);
        EXPECT_EQ(count_of(out, "depth score time nodes move"), c.shown ? 1u : 0u);
        size_t moves = 0;
        for (const std::string& l : out) moves += l.rfind("move ", 0) == 0;
        EXPECT_EQ(moves, 1u + (std::string(c.commands).find("go") != std::string::npos));
    }
    const std::vector<std::string> analysis = xboard_session("new\nsd 3\nnopost\nanalyze\nexit\n");
    EXPECT_TRUE(masked_xboard_lines(analysis).empty());
}

// A user move is its squares and a promotion letter, nothing more: text after them makes it
// an illegal move, refused and not played, however the move reaches the engine.
TEST(XboardThinking, UserMovesWithTextAfterTheirSquaresAreRefused) {
    const std::vector<std::string> out =
        xboard_session("new\nforce\nusermove e2e4junk\nusermove e2e4e2e4\nusermove e2e4q\nusermove e2e4\n");
    std::vector<std::string> expected = START_DIAGRAM;
    expected.push_back("Illegal move: e2e4junk");
    expected.push_back("Illegal move: e2e4e2e4");
    expected.push_back("Illegal move: e2e4q");
    expected.insert(expected.end(), AFTER_E2E4.begin(), AFTER_E2E4.end());
    EXPECT_EQ(out, expected);

    const RunResult r = run_quill("uci\nposition startpos moves e2e4junk\nisready\n");
    EXPECT_NE(r.out.find("info string illegal move e2e4junk\nreadyok\n"), std::string::npos) << r.out;
}
