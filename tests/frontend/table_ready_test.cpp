// SPDX-License-Identifier: GPL-3.0-or-later
// The table is resident once the engine has answered the command after a resize: the first
// search does not map its pages in under the clock.
#include <gtest/gtest.h>

#include <string>

#include "support/child.h"

TEST(TableReady, ResidentBeforeTheNextAnswer) {
    const struct {
        const char* session;
        const char* answer;  // awaited after the session
        long table_mb;
    } cases[] = {
        {"uci\nsetoption name Hash value 256\nisready\n", "readyok\n", 256},
        {"uci\nsetoption name Hash value 16\nsetoption name Hash value 300\nisready\n", "readyok\n", 256},
        {"xboard\nmemory 256\nnew\n", "#1 RNBQKBNR\n", 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        Child q = start_quill();
        ASSERT_GT(q.pid(), 0);
        std::string out;
        send(q, c.session);
        ASSERT_TRUE(read_until(q, c.answer, out));
        const long rss = resident_kb(q);
        if (rss < 0) GTEST_SKIP() << "no resident memory reading here";
        EXPECT_GE(rss, c.table_mb * 1024) << rss << " kB resident";
        send(q, "quit\n");
        EXPECT_EQ(finish(q, out), 0);
    }
}
