// What xboard shows of the engine's thinking, and the user moves it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/diagrams.h"
#include "support/engine.h"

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
