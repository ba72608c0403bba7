// SPDX-License-Identifier: GPL-3.0-or-later
// The command loop end to end: banner, prompt, quit and end of input, matching rules,
// blank and over-long lines, the start diagram and the perft command.
#include <gtest/gtest.h>

#include <string>

#include "support/engine.h"
#include "support/engine_name.h"

namespace {

// Feeds command text to the engine through run_quill and compares the exit status and the exact
// output. The constants hold the long pieces of expected text, and the tests join them with "> "
// prompts in the order the loop prints them. A missing or extra prompt therefore fails a test just
// as a wrong reply does.
const std::string BANNER = "\n" EXPECTED_ENGINE_NAME " by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n";

// The header takes 15 characters with its newline and a rank takes 12; the substr in Sessions
// depends on these widths.
const std::string START_DIAGRAM =
    "###ABCDEFGH###\n"
    "#8 rnbqkbnr\n"
    "#7 pppppppp\n"
    "#6 --------\n"
    "#5 --------\n"
    "#4 --------\n"
    "#3 --------\n"
    "#2 PPPPPPPP\n"
    "#1 RNBQKBNR\n";

// Order matters because the output is compared as one string; done=1 comes last, since it tells an
// xboard front end that the list is complete.
const std::string FEATURES =
    "feature myname=\"" EXPECTED_ENGINE_NAME "\"\nfeature reuse=1\nfeature setboard=1\nfeature memory=1\n"
    "feature smp=1\nfeature usermove=1\nfeature san=0\nfeature time=1\nfeature debug=1\n"
    "feature option=\"UCI_LimitStrength -check 0\"\nfeature option=\"UCI_Elo -spin 1830 840 1830\"\n"
    "feature option=\"OwnBook -check 1\"\nfeature option=\"Clear Hash -button\"\n"
    "feature option=\"Style -combo Classic /// Full\"\nfeature variants=\"normal,fischerandom\"\nfeature done=1\n";

}  // namespace

TEST(CommandLoop, QuitPrintsBannerAndOnePrompt) {
    RunResult r = run_quill("quit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\n" EXPECTED_ENGINE_NAME " by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n> ");
}

// input -> what follows the banner; every run must end with status 0
TEST(CommandLoop, Sessions) {
    struct Row {
        std::string input, out, why;
    };
    // Keeps the first 63 characters, 15 for the header plus 4 * 12 for ranks 8 to 5, then spells
    // out the ranks from 4 down, where the e-pawn has moved.
    const std::string after_e2e4 = START_DIAGRAM.substr(0, 63) + "#4 ----P---\n#3 --------\n#2 PPPP-PPP\n#1 RNBQKBNR\n";
    // Count the prompts to follow a row: one precedes a read, except after xboard. In the
    // long-line rows the first 255 characters form one unknown command, so "quit" left over ends
    // the run at the second prompt, while "xquit" is unknown too and lets "new" run.
    for (const Row& r : {
             Row{"", "> ", "end of input ends the program"},
             Row{"\nquit\n", "> > ", "an empty line only prompts again"},
             Row{"QUIT\nQuit\nquit\n", "> > > ", "matching is case-sensitive"},
             Row{"quit now\nnew\n", "> ", "only the first word counts"},
             Row{"xboard\nnew\nquit\n", "> \nfeature done=0\n" + START_DIAGRAM, "no prompt after xboard"},
             Row{"xprotover2\nquit\n", "> " + FEATURES + "> ", "protover matches by containment"},
             Row{"new\nforce\nxusermovex e2e4\nquit\n", "> " + START_DIAGRAM + "> > " + after_e2e4 + "> ",
                 "usermove matches by containment"},
             Row{"xboardx\nnewx\nquit\n", "> > > ", "xboard and new match exactly"},
             Row{"   \n\t \nquit\n", "> > > ", "whitespace-only lines are skipped"},
             Row{"\r\nquit\r\n", "> > ", "a carriage return is whitespace"},
             Row{"new\r\nquit\n", "> " + START_DIAGRAM + "> ", "new with a carriage return"},
             Row{std::string(255, 'x') + "quit\nnew\n", "> > ", "the rest of a long line is a line of its own"},
             Row{std::string(255, 'x') + "xquit\nnew\n", "> > > " + START_DIAGRAM + "> ", "and it is dispatched by its own first word"},
         }) {
        RunResult run = run_quill(r.input);
        EXPECT_EQ(run.status, 0) << r.why;
        // Fatal on purpose: if the output were shorter than the banner, the substr on the next
        // check would throw.
        ASSERT_EQ(run.out.substr(0, BANNER.size()), BANNER) << r.why;
        EXPECT_EQ(run.out.substr(BANNER.size()), r.out) << r.why;
    }
}

// The "new" after perft must have no effect: a second diagram or another prompt after the node
// count would break the match.
TEST(CommandLoop, PerftCountsDepthSixAndEnds) {
    RunResult r = run_quill("perft\nnew\n", "", 120);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, BANNER + "> Doing Perft depth 6:\n" + START_DIAGRAM + "Nodecount:119060324 \n");
}
