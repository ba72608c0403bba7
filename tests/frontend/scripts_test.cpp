// SPDX-License-Identifier: GPL-3.0-or-later
// UCI sessions written in advance, as people run them from a shell: from a file each command
// runs out before the next is read; from a pipe "quit" or the end of input stops a search,
// which still answers, and lets a "go perft" finish its count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine.h"
#include "support/piped_engine.h"

namespace {

// The lines after "uciok".
std::vector<std::string> after_uciok(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i] == "uciok") return {lines.begin() + long(i) + 1, lines.end()};
    return {};
}

// Each line but the info lines of a search, which change with the machine's speed, and a
// count's lines per move and its blank line; a search's lines are kept as "info depth D" of
// the last one before its bestmove.
std::vector<std::string> outline(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::string last_depth;
    for (const std::string& l : lines) {
        if (l.empty() || (l.size() > 6 && l[4] == ':')) continue;
        if (l.rfind("info depth ", 0) == 0) {
            if (l.find(" currmove ") == std::string::npos) last_depth = l.substr(0, l.find(' ', 11));
            continue;
        }
        if (l.rfind("bestmove ", 0) == 0) {
            if (!last_depth.empty()) kept.push_back(last_depth);
            last_depth.clear();
            kept.push_back("bestmove");
            continue;
        }
        kept.push_back(l);
    }
    return kept;
}

std::vector<std::string> from_file(const std::string& session) {
    const RunResult r = run_quill(session);
    EXPECT_EQ(r.status, 0) << session;
    return outline(after_uciok(split_lines(r.out)));
}

// The whole session written at once on a pipe, then its end.
std::vector<std::string> from_pipe(const std::string& session) {
    PipedQuill q;
    for (const std::string& line : split_lines(session)) q.send(line);
    q.close_input();
    const std::vector<std::string> lines = q.read_for(60000);
    EXPECT_EQ(q.wait_exit(), 0) << session;
    return outline(after_uciok(lines));
}

const std::string PERFT_4 = "Nodes searched: 197281";

// The lines as expected; "info depth *" stands for a search's last line of any depth.
bool same_lines(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    if (got.size() != expected.size()) return false;
    for (size_t i = 0; i < got.size(); i++)
        if (got[i] != expected[i] && !(expected[i] == "info depth *" && got[i].rfind("info depth ", 0) == 0)) return false;
    return true;
}

}  // namespace

TEST(Scripts, FromAFileEachCommandRunsOut) {
    const struct {
        std::string session;  // after "uci\nposition startpos\n"
        std::vector<std::string> expected;
    } cases[] = {
        {"go depth 6\nquit\n", {"info depth 6", "bestmove"}},
        {"go depth 6\n", {"info depth 6", "bestmove"}},
        // a stop or an isready is read after the search it follows
        {"go depth 6\nstop\nisready\nquit\n", {"info depth 6", "bestmove", "readyok"}},
        {"go movetime 300\nisready\ngo depth 2\nquit\n",
         {"info depth *", "bestmove", "readyok", "info depth 2", "bestmove"}},
        {"go wtime 2000 btime 2000\nisready\nquit\n", {"info depth *", "bestmove", "readyok"}},
        {"go perft 4\nquit\n", {PERFT_4}},
        {"go perft 4\nstop\ngo perft 3\n", {PERFT_4, "Nodes searched: 8902"}},
        // a search that answers on request still hears it
        {"go infinite\nstop\nisready\n", {"info depth *", "bestmove", "readyok"}},
        {"go infinite\nquit\ngo depth 1\n", {"info depth *", "bestmove"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const std::vector<std::string> got = from_file("uci\nposition startpos\n" + c.session);
        EXPECT_TRUE(same_lines(got, c.expected)) << testing::PrintToString(got);
    }
}

TEST(Scripts, FromAPipeQuitAndTheEndStopTheSearchAfterItsAnswer) {
    const struct {
        std::string session;  // after "uci\nposition startpos\n"
        std::vector<std::string> expected;
    } cases[] = {
        {"go depth 6\nquit\n", {"info depth *", "bestmove"}},
        {"go depth 60\nquit\n", {"info depth *", "bestmove"}},
        {"go depth 60\n", {"info depth *", "bestmove"}},
        {"go infinite\n", {"info depth *", "bestmove"}},
        {"go movetime 100000\nquit\n", {"info depth *", "bestmove"}},
        // the commands before the quit run first: a search before another go runs out
        {"go depth 6\nposition startpos moves e2e4\ngo depth 60\nquit\n",
         {"info depth 6", "bestmove", "info depth *", "bestmove"}},
        {"go depth 6\ngo depth 5\ngo depth 60\n", {"info depth 6", "bestmove", "info depth 5", "bestmove",
                                                  "info depth *", "bestmove"}},
        // one that waits for a request does not wait for them
        {"go infinite\nposition startpos moves e2e4\n", {"info depth *", "bestmove"}},
        // a count finishes first
        {"go perft 4\nquit\n", {PERFT_4}},
        {"go perft 4\n", {PERFT_4}},
        {"go perft 4\nquit\ngo perft 3\n", {PERFT_4}},
        {"go perft 4\ngo perft 3\nquit\n", {PERFT_4, "Nodes searched: 8902"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        const std::vector<std::string> got = from_pipe("uci\nposition startpos\n" + c.session);
        EXPECT_TRUE(same_lines(got, c.expected)) << testing::PrintToString(got);
    }
}
