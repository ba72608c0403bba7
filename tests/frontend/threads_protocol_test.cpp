// SPDX-License-Identifier: GPL-3.0-or-later
// The thread options through the protocols: UCI "Threads" and xboard "cores" searches answer
// within their budget, and "stop" and "quit" end every thread promptly.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

// Used with regex_match, so the whole line has to fit: "bestmove e7e8q ponder a2a3" passes, while
// "bestmove 0000" or a line with text after the moves fails.
const std::regex BESTMOVE(R"(bestmove [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?)");
const std::regex XBOARD_MOVE(R"(move [a-h][1-8][a-h][1-8][qrbn]? ?)");

// The steady clock never steps back, so a change of the system time cannot distort a measured
// span.
double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Waiting for readyok keeps the engine's start and the thread setup out of the times measured
// later. A failed ASSERT here returns only from this helper; the calling test runs on.
void start_uci(PipedQuill& q, int threads) {
    q.send("uci");
    q.send("setoption name Threads value " + std::to_string(threads));
    q.send("isready");
    ASSERT_EQ(q.read_until("readyok").back(), "readyok");
}

TEST(ThreadsUci, EveryThreadCountMovesWithinMovetime) {
    // Each count gets a fresh process, so no count inherits threads or search state from the one
    // before.
    for (int threads = 2; threads <= 8; threads++) {
        PipedQuill q;
        start_uci(q, threads);
        q.send("position startpos moves e2e4 c7c5 g1f3 d7d6");
        const auto t0 = std::chrono::steady_clock::now();
        q.send("go movetime 200");
        const std::string last = q.read_until("bestmove", 3000).back();
        const double s = seconds_since(t0);
        EXPECT_TRUE(std::regex_match(last, BESTMOVE)) << threads << " threads: " << last;
        // The 200 ms asked for, plus half a second for the pipe, thread wake-up and a loaded
        // machine.
        EXPECT_LT(s, 0.2 + 0.5) << threads << " threads";
        q.send("quit");
        EXPECT_EQ(q.wait_exit(2000), 0) << threads << " threads";
    }
}

TEST(ThreadsUci, AFixedDepthEndsWithALineOfThatDepth) {
    // whichever thread finishes the last iteration, its line is the last one printed
    PipedQuill q;
    start_uci(q, 4);
    for (const char* moves : {"", " moves e2e4", " moves d2d4 d7d5", " moves g1f3 c7c5 e2e4", " moves c2c4 e7e5"}) {
        q.send("ucinewgame");
        q.send(std::string("position startpos") + moves);
        q.send("go depth 9");
        const std::vector<std::string> seen = q.read_until("bestmove", 5000);
        ASSERT_GE(seen.size(), 2u);
        // rfind from position 0 is a prefix test, and the space after 9 keeps "depth 90" from
        // matching.
        EXPECT_EQ(seen[seen.size() - 2].rfind("info depth 9 ", 0), 0u) << moves << ": " << seen[seen.size() - 2];
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(2000), 0);
}

TEST(ThreadsUci, StopEndsAnInfiniteSearchAtOnce) {
    PipedQuill q;
    start_uci(q, 4);
    // The rounds share one process, so a search must also start and stop properly after an earlier
    // stop.
    for (int round = 0; round < 3; round++) {
        q.send("position startpos");
        q.send("go infinite");
        // a helper's deeper iteration can be taken over, so not every depth gets a line
        ASSERT_EQ(q.read_until("info depth").back().rfind("info depth", 0), 0u);
        q.read_for(200);
        const auto t0 = std::chrono::steady_clock::now();
        q.send("stop");
        const std::string last = q.read_until("bestmove", 3000).back();
        EXPECT_TRUE(std::regex_match(last, BESTMOVE)) << last;
        EXPECT_LT(seconds_since(t0), 0.5);
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(2000), 0);
}

TEST(ThreadsUci, QuitDuringASearchEndsEveryThread) {
    PipedQuill q;
    start_uci(q, 8);
    q.send("position startpos");
    // Ten minutes without increment plan about 12 s for the move (599970 / 50 ms), so the search
    // is still running when quit arrives.
    q.send("go wtime 600000 btime 600000");
    ASSERT_EQ(q.read_until("info depth").back().rfind("info depth", 0), 0u);
    q.read_for(200);
    const auto t0 = std::chrono::steady_clock::now();
    q.send("quit");
    // The wait is longer than the 2 s bound below, so a slightly slow exit fails on time alone,
    // with its status still checked.
    EXPECT_EQ(q.wait_exit(3000), 0);
    EXPECT_LT(seconds_since(t0), 2.0);  // generous: sanitizer builds end slowly
}

TEST(ThreadsXboard, CoresThenNewKeepsPlaying) {
    PipedQuill q;
    q.send("xboard");
    q.send("protover 2");
    q.send("cores 4");
    // "cores" is sent only once, so the second game also covers "new" after a threaded search.
    for (int game = 0; game < 2; game++) {
        q.send("new");
        // Two seconds for the whole game and no increment: the bound below is the entire clock.
        q.send("level 0 0:02 0");
        q.send("post");
        const auto t0 = std::chrono::steady_clock::now();
        q.send("usermove e2e4");
        std::vector<std::string> seen = q.read_until("move ", 5000);
        EXPECT_TRUE(std::regex_match(seen.back(), XBOARD_MOVE)) << seen.back();
        EXPECT_LT(seconds_since(t0), 2.0);
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(2000), 0);
}

}  // namespace
