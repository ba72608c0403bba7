// SPDX-License-Identifier: GPL-3.0-or-later
// Transcripts that once hung or answered wrong: dense positions under a clock, "go" forms that
// need no "stop", pondering, long games and a book.bin that is no file. Each runs the binary on
// pipes, waits for its answers and bounds the wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

#ifdef QUILL_SANITIZED
constexpr int SLOWDOWN = 6;  // the sanitizer build runs the search this many times slower, or so
#else
constexpr int SLOWDOWN = 1;
#endif

// 32 pieces, all queens but the kings, and five queens a side (a position a game can reach).
const char* const QUEENS_32 = "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1";
const char* const QUEENS_5 = "3qkq2/3qqq2/8/8/8/8/3QQQ2/3QKQ2 w - - 0 1";
const char* const MATE_IN_1 = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";           // a1a8
const char* const MATE_IN_2 = "7k/8/5K2/8/8/8/8/R7 w - - 0 1";                  // f6f7, Ra1-h1
const std::regex BESTMOVE(R"(bestmove [a-h][1-8][a-h][1-8][qrbn]?( ponder [a-h][1-8][a-h][1-8][qrbn]?)?)");

// A bestmove line without the ponder move it may name.
std::string without_ponder(const std::string& line) { return line.substr(0, line.find(" ponder ")); }

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// One step of a transcript: send a line, wait for a line (exact, or by pattern when the move
// cannot be known), assert that nothing starting with text arrives for a while, or wait.
struct Step {
    enum Kind { Send, Expect, ExpectMatch, Silent, Sleep, Exits } kind;
    std::string text;
    int ms = 0;  // Silent and Sleep: how long
};
Step send(const std::string& line) { return {Step::Send, line}; }
Step expect(const std::string& line) { return {Step::Expect, line}; }
Step expect_bestmove() { return {Step::ExpectMatch, "bestmove "}; }
Step silent(const std::string& prefix, int ms) { return {Step::Silent, prefix, ms}; }
Step pause(int ms) { return {Step::Sleep, "", ms}; }
Step exits() { return {Step::Exits, ""}; }

struct Transcript {
    const char* name;
    std::vector<Step> steps;
    int bound_ms;  // the whole transcript, from the first line sent
};

void run_transcript(const Transcript& t, const std::string& dir = "") {
    SCOPED_TRACE(t.name);
    PipedQuill q(dir);
    q.send("uci");
    ASSERT_EQ(q.read_until("uciok").back(), "uciok");
    const auto begin = Clock::now();
    const int bound = t.bound_ms * SLOWDOWN;
    auto left = [&] { return std::max(1, bound - int(ms_since(begin))); };
    for (const Step& s : t.steps) {
        switch (s.kind) {
            case Step::Send: q.send(s.text); break;
            case Step::Sleep: std::this_thread::sleep_for(std::chrono::milliseconds(s.ms)); break;
            case Step::Expect:
            case Step::ExpectMatch: {
                const std::string prefix = s.kind == Step::Expect ? s.text.substr(0, s.text.find(' ') + 1) : s.text;
                const std::vector<std::string> lines = q.read_until(prefix, left());
                ASSERT_FALSE(lines.empty()) << "nothing before " << s.text;
                if (s.kind == Step::Expect) EXPECT_EQ(without_ponder(lines.back()), s.text);
                else EXPECT_TRUE(std::regex_match(lines.back(), BESTMOVE)) << lines.back();
                break;
            }
            case Step::Silent:
                for (const std::string& l : q.read_for(s.ms)) EXPECT_NE(l.rfind(s.text, 0), 0u) << l;
                break;
            case Step::Exits: EXPECT_EQ(q.wait_exit(left()), 0); break;
        }
    }
    EXPECT_LE(ms_since(begin), bound);
}

std::string long_game(int plies) {
    static const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string moves = "position startpos moves";
    for (int i = 0; i < plies; i++) moves += std::string(" ") + shuffle[i % 4];
    return moves;
}

}  // namespace

TEST(AnswersInTime, GoFormsThatNeedNoStop) {
    const std::string mate1 = std::string("position fen ") + MATE_IN_1;
    const std::string mate2 = std::string("position fen ") + MATE_IN_2;
    const Transcript cases[] = {
        {"negative movetime", {send(mate1), send("go movetime -5"), expect_bestmove()}, 1000},
        {"depth 0", {send(mate1), send("go depth 0"), expect("bestmove a1a8")}, 1000},
        {"depth -1", {send(mate1), send("go depth -1"), expect("bestmove a1a8")}, 1000},
        {"depth abc", {send(mate1), send("go depth abc"), expect("bestmove a1a8")}, 1000},
        {"depth without a value", {send(mate1), send("go depth"), expect("bestmove a1a8")}, 1000},
        {"nodes", {send("position startpos"), send("go nodes 100"), expect_bestmove()}, 1000},
        {"mate in 2 found", {send(mate2), send("go mate 2"), expect("bestmove f6f7")}, 2000},
        {"mate in 1 found by a mate 3 search", {send(mate1), send("go mate 3"), expect("bestmove a1a8")}, 1000},
        // no mate in 1 here: as "infinite" until "stop"
        {"mate not found waits",
         {send(mate2), send("go mate 1"), silent("bestmove", 300), send("stop"), expect_bestmove()},
         2000},
        {"ponder ends on ponderhit",
         {send("position startpos"), send("go ponder"), silent("bestmove", 300), send("ponderhit"),
          expect_bestmove()},
         2000},
        {"ponder ends on stop",
         {send("position startpos"), send("go ponder wtime 1000 btime 1000"), silent("bestmove", 300),
          send("stop"), expect_bestmove()},
         2000},
        // the game record once stopped at 1000 plies and left "bestmove 0000"; the knights'
        // shuffle repeats, so White avoids g1f3 (a draw) and Black, a little worse, takes it
        {"a game of 1200 plies", {send(long_game(1200)), send("go depth 3"), expect("bestmove b1c3")}, 3000},
        {"a game of 5001 plies", {send(long_game(5001)), send("go depth 3"), expect("bestmove g8f6")}, 5000},
    };
    for (const Transcript& t : cases) run_transcript(t);
}

TEST(AnswersInTime, DenseQueensKeepTheBudget) {
    struct Case {
        const char* name;
        const char* fen;
        const char* go;
        double budget_ms;
    } cases[] = {
        {"32 queens, movetime", QUEENS_32, "go movetime 100", 100},
        {"5 queens a side, a clock of 300 ms", QUEENS_5, "go wtime 300 btime 300", 300},
        {"32 queens, a clock of 300 ms", QUEENS_32, "go wtime 300 btime 300", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PipedQuill q;
        q.send("uci");
        q.send(std::string("position fen ") + c.fen);
        q.send("isready");
        ASSERT_EQ(q.read_until("readyok").back(), "readyok");
        const auto sent = Clock::now();
        q.send(c.go);
        const std::vector<std::string> lines = q.read_until("bestmove ", 10000);
        const double took = ms_since(sent);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(std::regex_match(lines.back(), BESTMOVE)) << lines.back();
        std::printf("%s: bestmove after %.1f ms (budget %.0f ms at most)\n", c.name, took, c.budget_ms);
        EXPECT_LE(took, c.budget_ms + 50 * SLOWDOWN);
    }
}

TEST(AnswersInTime, StopAndQuitDuringADenseSearch) {
    const std::string queens = std::string("position fen ") + QUEENS_32;
    const Transcript cases[] = {
        {"stop", {send(queens), send("go movetime 100000"), pause(50), send("stop"), expect_bestmove()}, 300},
        {"stop after movetime",
         {send(queens), send("go movetime 100"), send("stop"), expect_bestmove(), send("quit"), exits()},
         400},
        {"quit", {send(queens), send("go infinite"), pause(50), send("quit"), exits()}, 300},
    };
    for (const Transcript& t : cases) run_transcript(t);
}

TEST(AnswersInTime, XboardDenseQueensWithAFixedTime) {
    PipedQuill q;
    q.send("xboard");
    q.send(std::string("setboard ") + QUEENS_32);
    q.send("st 1");
    q.read_for(300);  // the table is cleared by "setboard"; the clock starts at "go"
    const auto sent = Clock::now();
    q.send("go");
    const std::vector<std::string> lines = q.read_until("move ", 10000);
    const double took = ms_since(sent);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("move ", 0), 0u) << lines.back();
    std::printf("32 queens, st 1: move after %.1f ms\n", took);
    EXPECT_LE(took, 1000 + 50 * SLOWDOWN);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(1000), 0);
}

TEST(AnswersInTime, ABookThatIsNoFileIsNoBook) {
    const std::string dir = make_temp_dir();
    ASSERT_EQ(mkfifo((dir + "/book.bin").c_str(), 0600), 0);
    run_transcript({"FIFO book.bin",
                    {send("position startpos"), send("go depth 1"), expect("bestmove g1f3"), send("quit"), exits()},
                    2000},
                   dir);
}
