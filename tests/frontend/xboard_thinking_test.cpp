// What xboard shows of the engine's thinking: bound lines marked, and user moves with text
// after their squares refused.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/diagrams.h"
#include "support/engine.h"

namespace {

// The search lines of a session, their time masked.
std::vector<std::string> thinking(const std::vector<std::string>& out) {
    static const std::regex line(R"((\d+ -?\d+) \d+ (\d+ [a-h].*))");
    std::vector<std::string> lines;
    std::smatch m;
    for (const std::string& l : out)
        if (std::regex_match(l, m, line)) lines.push_back(m[1].str() + " _ " + m[2].str());
    return lines;
}

size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
    size_t n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
}

}  // namespace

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
    EXPECT_EQ(thinking(out), expected);
    EXPECT_EQ(count_of(out, "move g1f3 "), 1u);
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
