// SPDX-License-Identifier: GPL-3.0-or-later
// What front ends and match tools ask beyond a plain search, end to end: "go perft", the node
// count of "go nodes", the root move being searched, answers to options that cannot be taken
// as given, the end of input during a search, and table sizes beyond the machine. What a
// running search hears is in the UciDuringSearch suite, which the runners hold to a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// The lines after "uciok".
std::vector<std::string> after_uciok(const std::string& out) {
    const std::vector<std::string> lines = split_lines(out);
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == "uciok") return {lines.begin() + long(i) + 1, lines.end()};
    ADD_FAILURE() << "no uciok in:\n" << out;
    return {};
}

size_t count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

const std::set<std::string> START_MOVES = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3",
                                           "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4",
                                           "g2g4", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

}  // namespace

// One "move: count" line per root move (sorted by move), a blank line and the total, as
// match tools and move-generator checkers read them; no bestmove, and the engine goes on.
TEST(UciPerft, DividedCountThenTheTotal) {
    const RunResult r = run_quill("uci\nposition startpos\ngo perft 3\ngo depth 1\n");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> expected = {
        "a2a3: 380", "a2a4: 420", "b1a3: 400", "b1c3: 440", "b2b3: 420", "b2b4: 421", "c2c3: 420",
        "c2c4: 441", "d2d3: 539", "d2d4: 560", "e2e3: 599", "e2e4: 600", "f2f3: 380", "f2f4: 401",
        "g1f3: 440", "g1h3: 400", "g2g3: 420", "g2g4: 421", "h2h3: 380", "h2h4: 420", "",
        "Nodes searched: 8902"};
    std::vector<std::string> lines = after_uciok(r.out);
    ASSERT_GE(lines.size(), expected.size()) << r.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(expected.size())), expected);
    // the count left the position as it was: the search after it is the start position's
    EXPECT_EQ(count_prefix(lines, "bestmove"), 1u) << r.out;
    EXPECT_EQ(lines.back().rfind("bestmove g1f3", 0), 0u) << r.out;
}

TEST(UciPerft, Totals) {
    const struct {
        const char* position;
        const char* go;
        const char* total;
        size_t move_lines;
    } cases[] = {
        // the double step just played makes en passant possible (e5f6)
        {"startpos moves e2e4 d7d5 e4e5 f7f5", "go perft 2", "Nodes searched: 707", 31},
        // the rules in full, as other engines count, not the engine's own stricter castling
        // (2035: it castles only when the rook's corner is not attacked either)
        {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "go perft 2",
         "Nodes searched: 2039", 48},
        {"startpos", "go perft 0", "Nodes searched: 1", 0},  // the position itself
        {"startpos", "go perft", "Nodes searched: 1", 0},
        {"fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go perft 3", "Nodes searched: 0", 0},  // mated
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " / " + c.go);
        const RunResult r = run_quill(std::string("uci\nposition ") + c.position + "\n" + c.go + "\n");
        EXPECT_EQ(r.status, 0);
        const std::vector<std::string> lines = after_uciok(r.out);
        ASSERT_EQ(lines.size(), c.move_lines + 2) << r.out;
        EXPECT_EQ(lines[c.move_lines], "");
        EXPECT_EQ(lines.back(), c.total);
        if (c.move_lines == 31) { EXPECT_EQ(std::count(lines.begin(), lines.end(), "e5f6: 29"), 1); }
    }
}

// Clocks that a front end or a script may send: each go answers by itself (no "stop" comes),
// and a number in another notation is named in an info string and left out.
TEST(UciGo, EveryClockAnswers) {
    const struct {
        const char* moves;  // after startpos
        const char* go;
        std::vector<std::string> said;  // the info string lines
    } cases[] = {
        {"", "go wtime -1 btime -1", {}},
        {"", "go wtime -1 btime 1000", {}},
        {"", "go wtime 0 btime 0 winc 0 binc 0", {}},
        {"e2e4", "go wtime 99999999999999999999 btime 1", {}},
        {"e2e4", "go wtime 1e9 btime -100", {"info string wtime: 1e9 is not a number, left out"}},
        {"", "go wtime 1e9 btime 1e9 depth 2",
         {"info string wtime: 1e9 is not a number, left out", "info string btime: 1e9 is not a number, left out"}},
        {"", "go movetime 50ms depth 3", {"info string movetime: 50ms is not a number, left out"}},
        {"", "go depth 3 movetime", {}},  // no value: left out silently, as before
        {"e2e4", "go wtime btime 100", {}},
        {"", "go depth x", {"info string depth: x is not a number, set to 1"}},
        {"", "go nodes 1.5e3 depth 1", {"info string nodes: 1.5e3 is not a number, left out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.go);
        PipedQuill q;
        q.send("uci");
        ASSERT_EQ(q.read_until("uciok").back(), "uciok");
        q.send(std::string("position startpos") + (*c.moves ? " moves " : "") + c.moves);
        q.send(c.go);
        const std::vector<std::string> lines = q.read_until("bestmove ", 30000);
        ASSERT_EQ(lines.back().rfind("bestmove ", 0), 0u) << "no bestmove without a stop";
        EXPECT_NE(lines.back(), "bestmove 0000");
        std::vector<std::string> said;
        for (const std::string& l : lines)
            if (l.rfind("info string", 0) == 0) said.push_back(l);
        EXPECT_EQ(said, c.said);
        q.send("quit");
        EXPECT_EQ(q.wait_exit(), 0);
    }
}

// A count far too deep to finish: "stop" abandons it (nothing is printed, the engine answers
// at once); "quit" and the end of input wait for a count, which then ends the program.
TEST(UciDuringSearch, StopEndsADeepPerftQuitAndEndOfInputLetItFinish) {
    for (const char* end : {"stop", "quit", ""}) {
        SCOPED_TRACE(*end ? end : "end of input");
        PipedQuill q;
        q.send("uci");
        ASSERT_EQ(q.read_until("uciok").back(), "uciok");
        q.send("position startpos");
        q.send(std::string("stop") == end ? "go perft 9" : "go perft 5");
        q.send("isready");
        ASSERT_EQ(q.read_until("readyok").back(), "readyok");  // answered during the count
        const auto asked = Clock::now();
        if (std::string(end) == "stop") {
            q.send("stop");
            q.send("isready");
            const std::vector<std::string> seen = q.read_until("readyok", 2000);
            ASSERT_EQ(seen.back(), "readyok");
            EXPECT_LT(ms_since(asked), 2000);
            EXPECT_EQ(count_prefix(seen, "Nodes searched"), 0u);
            q.send("quit");
            EXPECT_EQ(q.wait_exit(2000), 0);
            continue;
        }
        if (*end) q.send(end);
        else q.close_input();
        const std::vector<std::string> seen = q.read_for(30000);
        EXPECT_EQ(q.wait_exit(2000), 0);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), "Nodes searched: 4865609");
    }
}

// The last line before the bestmove shows the nodes the search used, not those of its last
// completed iteration, whose line it repeats with the score that iteration found.
TEST(UciNodes, TheLastLineShowsTheNodesUsed) {
    const std::regex nodes_of(R"(info (depth \d+ ).* nodes (\d+) .* pv (\S+).*)");
    const std::regex counters(" seldepth \\d+| time \\d+| nodes \\d+| nps \\d+| hashfull \\d+");
    for (const long limit : {1000L, 10000L, 50000L}) {
        SCOPED_TRACE(limit);
        const RunResult r = run_quill("uci\nposition startpos moves e2e4\ngo nodes " + std::to_string(limit) + "\n");
        const std::vector<std::string> lines = after_uciok(r.out);
        ASSERT_GE(lines.size(), 3u) << r.out;
        std::smatch m;
        const std::string last = lines[lines.size() - 2];
        ASSERT_TRUE(std::regex_match(last, m, nodes_of)) << last;
        EXPECT_EQ(std::stol(m[2]), limit) << last;  // one thread hears the limit at every node
        EXPECT_EQ(lines.back().rfind("bestmove " + m[3].str(), 0), 0u) << lines.back();
        std::string closing;
        for (size_t i = 0; i + 2 < lines.size(); i++)
            if (lines[i].rfind("info " + m[1].str(), 0) == 0 && lines[i].find("bound") == std::string::npos)
                closing = lines[i];
        EXPECT_EQ(std::regex_replace(last, counters, ""), std::regex_replace(closing, counters, "")) << r.out;
    }
}

// After the first second, "info depth D currmove M currmovenumber K" as each root move starts:
// the main thread's moves only, numbered 1, 2, 3 ... within an iteration.
TEST(UciDuringSearch, CurrmoveForEachRootMoveAfterTheFirstSecond) {
    const std::regex currmove(R"(info depth (\d+) currmove (\S+) currmovenumber (\d+))");
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        PipedQuill q;
        q.send("uci");
        q.send("setoption name Threads value " + std::to_string(threads));
        q.send("position startpos");
        q.send("isready");
        ASSERT_EQ(q.read_until("readyok").back(), "readyok");
        const auto sent = Clock::now();
        q.send("go infinite");
        std::vector<std::string> seen;
        long first_ms = -1;
        while (first_ms < 0 && ms_since(sent) < 20000) {
            for (const std::string& l : q.read_until("info depth", 20000)) {
                if (first_ms < 0 && l.find(" currmove ") != std::string::npos) first_ms = ms_since(sent);
                seen.push_back(l);
            }
        }
        ASSERT_GE(first_ms, 0) << "no currmove line";
        EXPECT_GE(first_ms, 1000);  // none in the first second: they come at their time or later
        // A loaded machine or a long first root move can hold the next line back for seconds:
        // wait for it rather than for a fixed time.
        for (int count = 1; count < 2 && ms_since(sent) < 30000;) {
            for (const std::string& l : q.read_until("info depth", 30000)) {
                if (l.find(" currmove ") != std::string::npos) count++;
                seen.push_back(l);
            }
        }
        q.send("stop");
        for (const std::string& l : q.read_until("bestmove")) seen.push_back(l);
        int depth = 0, number = 0, lines = 0;
        for (const std::string& l : seen) {
            if (l.find(" currmove ") == std::string::npos) continue;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(l, m, currmove)) << l;
            const int d = std::stoi(m[1]), k = std::stoi(m[3]);
            EXPECT_EQ(START_MOVES.count(m[2]), 1u) << l;
            EXPECT_GE(d, depth) << l;
            if (lines > 0 && d == depth) { EXPECT_EQ(k, number + 1) << l; }
            if (d > depth && lines > 0) { EXPECT_EQ(k, 1) << l; }
            EXPECT_LE(k, 20) << l;
            depth = d, number = k, lines++;
        }
        EXPECT_GE(lines, 2);
        q.send("quit");
        EXPECT_EQ(q.wait_exit(), 0);
    }
}

// Options that cannot be taken as given say what was taken; unknown ones say so.
TEST(UciOptions, ValuesOutsideTheirRangeSayWhatWasTaken) {
    const struct {
        const char* line;
        const char* reply;  // "" for none
    } cases[] = {
        {"setoption name Hash value 0", "info string Hash: 0 is below 1, set to 1"},
        {"setoption name Hash value -99999999999999999999", "info string Hash: -99999999999999999999 is below 1, set to 1"},
        {"setoption name Hash value 2", ""},
        {"setoption name Hash value lots", "info string Hash: lots is not a number, left at 2"},
        {"setoption name Threads value 0", "info string Threads: 0 is below 1, set to 1"},
        {"setoption name threads value 999", "info string Threads: 999 is above 256, set to 256"},
        {"setoption name Threads value 1", ""},
        {"setoption name MultiPV value 2x", "info string MultiPV: 2x is not a number, left at 1"},
        {"setoption name MultiPV", "info string MultiPV: no value, left at 1"},
        {"setoption name OwnBook value maybe", "info string OwnBook: maybe is not true or false, left at true"},
        {"setoption name Bogus value 3", "info string no such option: Bogus"},
        {"setoption name No Such Thing", "info string no such option: No Such Thing"},
        {"setoption name Clear Hash", ""},
    };
    std::string input = "uci\n";
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        input += std::string(c.line) + "\n";
        if (*c.reply) expected.push_back(c.reply);
    }
    const RunResult r = run_quill(input + "isready\n");
    EXPECT_EQ(r.status, 0);
    expected.push_back("readyok");
    EXPECT_EQ(after_uciok(r.out), expected);
}

// The end of input during a search ends it and the program at once, as "quit" does, after the
// bestmove (a script on a pipe reads it).
TEST(UciDuringSearch, EndOfInputEndsTheSearchAndTheProgramAtOnce) {
    for (const char* go : {"go movetime 5000", "go wtime 600000 btime 600000", "go infinite", "go ponder movetime 5000"}) {
        SCOPED_TRACE(go);
        PipedQuill q;
        q.send("uci");
        q.send("position startpos");
        q.send(go);
        ASSERT_EQ(q.read_until("info depth 5").back().rfind("info depth 5", 0), 0u);
        q.close_input();
        EXPECT_EQ(q.wait_exit(1000), 0);
        // the search still answers, once
        const std::vector<std::string> rest = q.read_for(0);
        EXPECT_EQ(count_prefix(rest, "bestmove"), 1u);
        ASSERT_FALSE(rest.empty());
        EXPECT_EQ(rest.back().rfind("bestmove ", 0), 0u);
    }
}

// A table size beyond the machine is cut to what it can give, and the comment line says what
// was taken. The run is boxed in as the other huge-table test is, so that it never takes more
// than about a gigabyte.
TEST(XboardMemory, SizesBeyondTheBoundsSayWhatWasTaken) {
    Launch boxed;
    boxed.memory_cap_mb = 1024;
    const RunResult r = run_quill_with("xboard\nmemory 99999999999\nmemory 0\nmemory 0x10\nmemory abc\n"
                                       "memory -99999999999999999999999\nnew\nsd 2\ngo\nquit\n",
                                       boxed, 120);
    EXPECT_EQ(r.status, 0);
    const std::string& text = r.out;
    std::vector<std::string> comments;
    for (const std::string& l : split_lines(text))
        if (l.rfind("# memory:", 0) == 0) comments.push_back(l);
    ASSERT_EQ(comments.size(), 3u) << text;
    // the bound named is the machine's or, on a machine with more, the documented maximum
    const std::regex huge(
        R"(# memory: 99999999999 MB is above (the maximum of 65536 MB|the \d+ MB this machine can give), using (\d+) MB)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(comments[0], m, huge)) << comments[0];
    const long used = std::stol(m[2]);
    EXPECT_GE(used, 1);
    EXPECT_EQ(used & (used - 1), 0) << "a table of a power of two of entries";
    EXPECT_LT(used, boxed.memory_cap_mb) << "the box held";
    EXPECT_EQ(comments[1], "# memory: 0 MB is below the minimum of 1 MB, using 1 MB");
    EXPECT_EQ(comments[2], "# memory: -99999999999999999999999 MB is below the minimum of 1 MB, using 1 MB");
    EXPECT_NE(text.find("\nmove "), std::string::npos) << text;
}
