// The command loop end to end: banner, prompt, quit and end of input.
#include <gtest/gtest.h>

#include "support/engine.h"

TEST(CommandLoop, QuitPrintsBannerAndOnePrompt) {
    RunResult r = run_quill("quit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\nQuill Vesk 0210 WZ by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n> ");
}
