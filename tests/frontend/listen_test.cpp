// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine hears while it thinks under xboard: move now, quit and the end of input
// during a search, analysis mode and pondering, driven with waits as a front end drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "frontend/game/notation.h"
#include "search/timeman.h"
#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// An answer that should take a few milliseconds, with room for a loaded machine.
constexpr int PROMPT_MS = 1000;

const std::regex SEARCH_LINE(R"(\d+ -?\d+ \d+ \d+( [a-h][1-8][a-h][1-8][nbrq]?)+)");
const std::regex STAT_LINE(R"(stat01: \d+ \d+ \d+ \d+ (\d+) [a-h][1-8][a-h][1-8][nbrq]?)");

long ms_since(Clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> v;
    std::string w;
    for (char c : line + " ") {
        if (c != ' ') w += c;
        else if (!w.empty()) v.push_back(w), w.clear();
    }
    return v;
}

// The moves of a search line, after PLY SCORE TIME NODES.
std::vector<std::string> line_moves(const std::string& line) {
    std::vector<std::string> w = words(line);
    return w.size() > 4 ? std::vector<std::string>(w.begin() + 4, w.end()) : std::vector<std::string>{};
}

std::vector<std::string> search_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (const std::string& l : lines)
        if (std::regex_match(l, SEARCH_LINE)) v.push_back(l);
    return v;
}

size_t count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

// Whether the moves, from fen after the moves before, are legal one after the other.
bool legal_in_turn(const char* fen, const std::vector<std::string>& before, const std::vector<std::string>& moves) {
    set_position(fen);
    int side = SOM;
    Move last = 0;
    std::vector<std::string> all = before;
    all.insert(all.end(), moves.begin(), moves.end());
    for (const std::string& text : all) {
        Move list[MAX_MOVES];
        const int n = genmoves_general(BOARD, BINDEX, list, side, last);
        const Move m = move_parser(text.c_str(), BINDEX, side);
        int found = -1;
        for (int i = 0; i < n; i++)
            if (move_id(list[i]) == move_id(m)) found = i;
        if (found < 0) return false;
        domove(BOARD, BINDEX, list[found], side, 1, last);
        last = list[found];
        side = 1 - side;
    }
    return true;
}

void start_game(PipedQuill& q, const std::string& clock) {
    q.send("xboard");
    q.send("protover 2");
    ASSERT_EQ(q.read_until("feature done=1").back(), "feature done=1");
    q.send("new");
    q.send(clock);
}

// A game whose engine is well into a 30-second search of its answer to e2e4.
void start_long_search(PipedQuill& q) {
    ASSERT_NO_FATAL_FAILURE(start_game(q, "st 30"));
    q.send("usermove e2e4");
    ASSERT_EQ(q.read_until("depth score").back(), "depth score time nodes move");
    pause_ms(300);
}

}  // namespace

// "?" ends a long search at once with a legal move; "quit" and the end of input end one.
TEST(Listening, MoveNowQuitAndEndOfInputEndALongSearch) {
    {
        PipedQuill q;
        ASSERT_NO_FATAL_FAILURE(start_long_search(q));
        const auto asked = Clock::now();
        q.send("?");
        const std::vector<std::string> seen = q.read_until("move ", PROMPT_MS);
        const long answered = ms_since(asked);
        ASSERT_EQ(seen.back().rfind("move ", 0), 0u);
        std::cout << "[ move now answered in " << answered << " ms ]\n";
        EXPECT_LT(answered, PROMPT_MS);
        EXPECT_TRUE(legal_in_turn(START, {"e2e4"}, {words(seen.back())[1]})) << seen.back();
        // the game goes on: the next move is searched as usual
        q.send("st 0.2");
        q.send("usermove d2d4");
        EXPECT_EQ(q.read_until("move ").back().rfind("move ", 0), 0u);
        q.send("quit");
        EXPECT_EQ(q.wait_exit(), 0);
    }
    for (const bool by_quit : {true, false}) {
        SCOPED_TRACE(by_quit ? "quit" : "end of input");
        PipedQuill q;
        ASSERT_NO_FATAL_FAILURE(start_long_search(q));
        const auto asked = Clock::now();
        if (by_quit) q.send("quit");
        else q.close_input();
        EXPECT_EQ(q.wait_exit(PROMPT_MS), 0);
        std::cout << "[ " << (by_quit ? "quit" : "end of input") << " ended the search in " << ms_since(asked) << " ms ]\n";
        EXPECT_EQ(count_prefix(q.read_for(0), "move "), 0u);  // nobody waits for the move
    }
}

// Every other command still waits for the search and runs after it, in order.
TEST(Listening, OtherCommandsWaitForTheSearch) {
    PipedQuill q;
    start_game(q, "st 0.5");
    q.send("usermove e2e4");
    q.send("force");
    q.send("usermove d2d4");
    const std::vector<std::string> seen = q.read_until("#4 ---PP---", 5000);
    const size_t move_at = size_t(std::find_if(seen.begin(), seen.end(), [](const std::string& l) {
                                      return l.rfind("move ", 0) == 0;
                                  }) - seen.begin());
    ASSERT_LT(move_at, seen.size());          // the search ran to its move ...
    EXPECT_EQ(seen.back(), "#4 ---PP---");    // ... and d2d4 was made after it
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// analyze, ".", usermove e2e4, undo, exit: lines of several legal moves, a status line, a
// restart on each change of position, and never a move.
TEST(Listening, AnalysisTranscript) {
    PipedQuill q;
    start_game(q, "level 40 5 0");
    q.send("analyze");
    std::vector<std::string> all = q.read_until("6 ", 10000);
    ASSERT_EQ(all.back().rfind("6 ", 0), 0u);
    const std::vector<std::string> deep = line_moves(all.back());
    EXPECT_GE(deep.size(), 3u) << all.back();
    EXPECT_TRUE(legal_in_turn(START, {}, deep)) << all.back();

    q.send(".");
    std::vector<std::string> seen = q.read_until("stat01:", PROMPT_MS);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(seen.back(), m, STAT_LINE)) << seen.back();
    EXPECT_EQ(m[1], "20");
    all.insert(all.end(), seen.begin(), seen.end());

    q.send("usermove e2e4");
    seen = q.read_until("5 ", 10000);
    ASSERT_EQ(seen.back().rfind("5 ", 0), 0u);
    EXPECT_EQ(count_prefix(seen, "depth score"), 1u);  // the analysis started again, for Black
    EXPECT_TRUE(legal_in_turn(START, {"e2e4"}, line_moves(seen.back()))) << seen.back();
    all.insert(all.end(), seen.begin(), seen.end());

    q.send("undo");
    // the analysis of the position after e2e4 may still print depth 5 lines before the undo
    // is read; the restarted analysis begins with its header
    seen = q.read_until("depth score", 10000);
    for (const std::string& l : q.read_until("5 ", 10000)) seen.push_back(l);
    ASSERT_EQ(seen.back().rfind("5 ", 0), 0u);
    EXPECT_TRUE(legal_in_turn(START, {}, line_moves(seen.back()))) << seen.back();
    all.insert(all.end(), seen.begin(), seen.end());

    q.send("exit");
    pause_ms(200);
    for (const std::string& l : q.read_for(100)) all.push_back(l);
    EXPECT_TRUE(search_lines(q.read_for(500)).empty());  // the analysis has stopped
    EXPECT_EQ(count_prefix(all, "move "), 0u);
    // out of analysis mode "." says nothing, and the game goes on
    q.send(".");
    q.send("st 0.2");
    q.send("usermove e2e4");
    seen = q.read_until("move ");
    EXPECT_EQ(count_prefix(seen, "stat01"), 0u);
    EXPECT_EQ(seen.back().rfind("move ", 0), 0u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

// hard: after its move the engine ponders on its line's second move. A hit is answered within
// the budget, by the same search (no new search header); a miss gets a fresh search; force
// stops the ponder and nothing is played.
TEST(Listening, PonderHitMissAndForce) {
    // 1.5 s a move as the optimum; a move whose best move keeps changing may run on to the
    // plan's maximum, so that is the bound an answer must keep
    constexpr int MOVE_MAX_MS = int(1500 * MAX_OVER_OPTIMUM);
    PipedQuill q;
    start_game(q, "level 40 1 0");
    q.send("hard");
    q.send("time 6000");
    q.send("otim 6000");
    q.send("usermove e2e4");
    std::vector<std::string> seen = q.read_until("move ", MOVE_MAX_MS + 2 * PROMPT_MS);
    ASSERT_EQ(seen.back().rfind("move ", 0), 0u);
    const std::string reply = words(seen.back())[1];
    std::vector<std::string> lines = search_lines(seen);
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> line;
    for (const std::string& l : lines)
        if (line_moves(l).size() >= 2) line = line_moves(l);
    ASSERT_GE(line.size(), 2u);
    ASSERT_EQ(line[0], reply);
    const std::string expected = line[1];

    // the ponder search prints its lines as a game search does
    seen = q.read_until("depth score", 3000);
    ASSERT_EQ(seen.back(), "depth score time nodes move");
    EXPECT_EQ(count_prefix(seen, "move "), 0u);
    pause_ms(500);
    q.send("time 6000");
    q.send("otim 5900");
    auto sent = Clock::now();
    q.send("usermove " + expected);
    seen = q.read_until("move ", MOVE_MAX_MS + 2 * PROMPT_MS);
    long took = ms_since(sent);
    ASSERT_EQ(seen.back().rfind("move ", 0), 0u);
    std::cout << "[ ponder hit answered in " << took << " ms, optimum 1500 ms ]\n";
    EXPECT_LT(took, MOVE_MAX_MS + PROMPT_MS);
    EXPECT_EQ(count_prefix(seen, "depth score"), 0u);  // the ponder search went on
    const std::string second = words(seen.back())[1];
    EXPECT_TRUE(legal_in_turn(START, {"e2e4", reply, expected}, {second})) << seen.back();

    // a move other than the expected one: the ponder stops and a fresh search answers
    seen = q.read_until("depth score", 3000);
    ASSERT_EQ(seen.back(), "depth score time nodes move");
    pause_ms(300);
    std::string other;
    for (const char* candidate : {"a2a3", "h2h3", "a2a4", "h2h4"})
        if (legal_in_turn(START, {"e2e4", reply, expected, second}, {candidate})) {
            other = candidate;
            break;
        }
    ASSERT_FALSE(other.empty());
    q.send("time 5800");
    sent = Clock::now();
    q.send("usermove " + other);
    seen = q.read_until("move ", MOVE_MAX_MS + 2 * PROMPT_MS);
    took = ms_since(sent);
    ASSERT_EQ(seen.back().rfind("move ", 0), 0u);
    EXPECT_EQ(count_prefix(seen, "depth score"), 1u);
    EXPECT_LT(took, MOVE_MAX_MS + PROMPT_MS);
    EXPECT_TRUE(legal_in_turn(START, {"e2e4", reply, expected, second, other}, {words(seen.back())[1]}));

    // force stops the ponder: no move comes, and the position is the game's
    seen = q.read_until("depth score", 3000);
    ASSERT_EQ(seen.back(), "depth score time nodes move");
    q.send("force");
    q.send("easy");
    pause_ms(300);
    EXPECT_EQ(count_prefix(q.read_for(300), "move "), 0u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(PROMPT_MS), 0);
}

// A script (a file as standard input) is read as a batch: it ends, pondering and analysing
// included, without waiting for anything.
TEST(Listening, ScriptsWithAnalysisAndPonderingEnd) {
    RunResult a = run_quill("xboard\nnew\nanalyze\n.\nusermove e2e4\nexit\nquit\n", "", 20);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out.find("\nmove "), std::string::npos) << a.out;
    RunResult p = run_quill("xboard\nnew\nhard\nsd 4\nlevel 40 1 0\nusermove e2e4\nusermove d2d4\nquit\n", "", 20);
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(count_prefix(split_lines(p.out), "move "), 2u) << p.out;
}
