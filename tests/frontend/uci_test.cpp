// SPDX-License-Identifier: GPL-3.0-or-later
// UCI mode end to end: the handshake, options, "go" with each limit, and the requests a
// front end sends while the engine searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/engine.h"
#include "support/engine_name.h"
#include "support/piped_engine.h"

namespace {

const char* const BANNER = "\n" EXPECTED_ENGINE_NAME " by the Quill Vesk developers\na bitboard chess engine for the xboard protocol\n\n";
const char* const HANDSHAKE =
    "id name " EXPECTED_ENGINE_NAME "\n"
    "id author the Quill Vesk developers\n"
    "option name Hash type spin default 64 min 1 max 65536\n"
    "option name Clear Hash type button\n"
    "option name OwnBook type check default true\n"
    "option name Threads type spin default 1 min 1 max 256\n"
    "option name MultiPV type spin default 1 min 1 max 256\n"
    "option name Ponder type check default false\n"
    "option name Move Overhead type spin default 30 min 0 max 5000\n"
    "option name Style type combo default Classic var Classic var Full\n"
    "option name UCI_LimitStrength type check default false\n"
    "option name UCI_Elo type spin default 1830 min 840 max 1830\n"
    "option name UCI_Chess960 type check default false\n"
    "uciok\n";

#define MOVE_RE "[a-h][1-8][a-h][1-8][qrbn]?"
const std::regex INFO_LINE(R"(info depth \d+ seldepth \d+ score (cp|mate) -?\d+( lowerbound)? time \d+ nodes \d+ nps \d+ hashfull \d+ pv )" MOVE_RE "( " MOVE_RE ")*");
// a book move, or a search that completed no iteration
const std::regex MOVE_ONLY_INFO_LINE(R"(info depth [01] score cp 0 time \d+ nodes \d+( nps 0)? pv )" MOVE_RE "( string book)?");
const std::regex BESTMOVE_LINE("bestmove (" MOVE_RE "( ponder " MOVE_RE ")?|0000)");
// the root move being searched, after the first second of a search
const std::regex CURRMOVE_LINE(R"(info depth \d+ currmove )" MOVE_RE R"( currmovenumber \d+)");

// The lines after "uciok", each checked to be a line UCI allows.
std::vector<std::string> replies(const std::string& out) {
    std::vector<std::string> lines = split_lines(out), after;
    bool seen = false;
    for (const std::string& l : lines) {
        if (seen) {
            EXPECT_TRUE(l == "readyok" || std::regex_match(l, INFO_LINE) || std::regex_match(l, MOVE_ONLY_INFO_LINE) ||
                        std::regex_match(l, BESTMOVE_LINE) || std::regex_match(l, CURRMOVE_LINE) ||
                        l.rfind("info string ", 0) == 0)
                << "not a UCI line: '" << l << "'";
            after.push_back(l);
        }
        seen = seen || l == "uciok";
    }
    EXPECT_TRUE(seen) << out;
    return after;
}

// The information lines with an exact score: one closes each iteration.
std::vector<std::string> infos(const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (const std::string& l : lines)
        if (l.rfind("info depth", 0) == 0 && l.find(" lowerbound ") == std::string::npos &&
            l.find(" currmove ") == std::string::npos)
            v.push_back(l);
    return v;
}

std::vector<std::string> bestmoves(const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (const std::string& l : lines)
        if (l.rfind("bestmove", 0) == 0) v.push_back(l);
    return v;
}

// "depth score nodes move" of a search line in either protocol. A line that is not the last of
// its depth reports a move that beat the best in a null-window test: xboard shows the score it
// beat, UCI the bound it found, so its score is left out.
std::vector<std::string> search_fingerprint(const std::string& out) {
    static const std::regex xboard_line(R"((\d+) (-?\d+) \d+ (\d+) (\S+)( \S+)*)");
    static const std::regex uci_line(
        R"(info depth (\d+) seldepth \d+ score cp (-?\d+)(?: lowerbound)? time \d+ nodes (\d+) nps \d+ hashfull \d+ pv (\S+).*)");
    std::vector<std::array<std::string, 4>> found;
    std::smatch m;
    for (const std::string& l : split_lines(out))
        if (std::regex_match(l, m, xboard_line) || std::regex_match(l, m, uci_line))
            found.push_back({m[1].str(), m[2].str(), m[3].str(), m[4].str()});
    std::vector<std::string> v;
    for (size_t i = 0; i < found.size(); i++) {
        const bool closing = i + 1 == found.size() || found[i + 1][0] != found[i][0];
        v.push_back(found[i][0] + " " + (closing ? found[i][1] : "*") + " " + found[i][2] + " " + found[i][3]);
    }
    return v;
}

// A one-entry Polyglot book that answers the start position with a2a3, a move the search
// never picks, so whether the book was asked shows in the bestmove.
std::string dir_with_book() {
    const std::string dir = make_temp_dir();
    const unsigned char entry[16] = {0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c,  // start position key
                                     0x02, 0x10,                                      // a2a3
                                     0x00, 0x01, 0, 0, 0, 0};                         // weight 1, learn 0
    std::ofstream(dir + "/book.bin", std::ios::binary).write(reinterpret_cast<const char*>(entry), sizeof entry);
    return dir;
}

}  // namespace

TEST(Uci, HandshakeFollowsTheBannerWithNoPromptAfterIt) {
    struct Row {
        const char* input;
        std::string out;
    };
    const Row rows[] = {
        {"uci\n", std::string(BANNER) + "> \n" + HANDSHAKE},
        {"xboard\nuci\n", std::string(BANNER) + "> \nfeature done=0\n" + HANDSHAKE},
        {"uci\nisready\nuci\n", std::string(BANNER) + "> \n" + HANDSHAKE + "readyok\n" + HANDSHAKE},
        // xboard commands mean nothing in UCI mode
        {"uci\nnew\nusermove e2e4\nprotover 2\nquit\n", std::string(BANNER) + "> \n" + HANDSHAKE},
    };
    for (const Row& r : rows) {
        RunResult run = run_quill(r.input);
        EXPECT_EQ(run.status, 0) << r.input;
        EXPECT_EQ(run.out, r.out) << r.input;
    }
}

// Options taken as given and a new game print nothing; an option that cannot be taken says so.
TEST(Uci, OptionsAndNewGamePrintNothingButWhatTheyCannotTake) {
    RunResult r = run_quill(
        "uci\nsetoption name Hash value 1\nsetoption name Hash value 2\nsetoption name No Such Thing value 3\n"
        "setoption name OwnBook value maybe\nucinewgame\nisready\nposition startpos\ngo depth 2\n");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = replies(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "info string no such option: No Such Thing");
    EXPECT_EQ(lines[1], "info string OwnBook: maybe is not true or false, left at true");
    EXPECT_EQ(lines[2], "readyok");
    EXPECT_EQ(infos(lines).size(), 2u);
    EXPECT_EQ(bestmoves(lines).size(), 1u);
}

// A line holding a NUL byte is a line like any other: it must neither end the input nor read
// outside the line read.
TEST(Uci, LinesWithNulBytesAreReadAsLines) {
    static const char input[] = "uci\n\0\nis\0ready\n\0isready\nisready\nquit\n";
    RunResult r = run_quill(std::string(input, sizeof input - 1));
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = replies(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "readyok");
}

TEST(Uci, OwnBookSwitchesTheBookLookup) {
    RunResult r = run_quill(
        "uci\nposition startpos\ngo depth 1\nsetoption name OwnBook value false\ngo depth 1\n"
        "setoption name OwnBook value true\ngo depth 1\n",
        dir_with_book());
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = replies(r.out);  // also: the book's "#" lines are gone
    // a book move comes with an information line of its own, and no ponder move
    const std::string book_info = "info depth 1 score cp 0 time 0 nodes 0 nps 0 pv a2a3 string book";
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], book_info);
    EXPECT_EQ(lines[1], "bestmove a2a3");
    EXPECT_EQ(lines[2].rfind("info depth 1 ", 0), 0u);
    EXPECT_NE(lines[3], "bestmove a2a3");
    EXPECT_EQ(lines[4], book_info);
    EXPECT_EQ(lines[5], "bestmove a2a3");
}

TEST(Uci, GoWithEachLimit) {
    struct Row {
        const char* session;   // after "uci"
        int min_infos, max_infos;
        const char* bestmove;  // "" for any legal move
    };
    const Row rows[] = {
        {"position startpos\ngo depth 3\n", 3, 3, ""},
        {"go depth 1\n", 1, 1, "bestmove g1f3"},  // no position yet: the start position
        {"position startpos\ngo movetime 50\n", 1, 1000, ""},
        {"position startpos\ngo wtime 3000 btime 3000 winc 100 binc 100 movestogo 5\n", 1, 1000, ""},
        // White's clock is below the latency reserve: it moves without an iteration, and says so
        {"position startpos\ngo wtime 10 btime 60000\n", 1, 1, ""},
        // Black to move reads btime
        {"position startpos moves e2e4\ngo wtime 10 btime 2000\n", 1, 1000, ""},
        {"position startpos\ngo infinite\nstop\n", 0, 1000, ""},
        {"position startpos\ngo infinite\n", 0, 1000, ""},  // the end of input ends the wait
        {"position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo depth 4\n", 0, 0, "bestmove 0000"},    // mated
        {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo movetime 100\n", 0, 0, "bestmove 0000"},  // stalemate
        {"position fen 8/1P4k1/8/8/8/8/6K1/8 w - - 0 1\ngo depth 4\n", 4, 4, "bestmove b7b8q"},
        // a repetition in the game's history scores the knight's return as a draw
        {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8\ngo depth 1\n", 1, 2, "bestmove b1c3"},
    };
    for (const Row& r : rows) {
        RunResult run = run_quill(std::string("uci\n") + r.session);
        EXPECT_EQ(run.status, 0) << r.session;
        std::vector<std::string> lines = replies(run.out);
        const size_t n = infos(lines).size();
        EXPECT_GE(n, size_t(r.min_infos)) << r.session;
        EXPECT_LE(n, size_t(r.max_infos)) << r.session;
        ASSERT_EQ(bestmoves(lines).size(), 1u) << r.session;
        EXPECT_EQ(lines.back().rfind("bestmove", 0), 0u) << r.session;
        if (*r.bestmove) EXPECT_EQ(lines.back().substr(0, std::string(r.bestmove).size()), r.bestmove) << r.session;
        else EXPECT_NE(lines.back(), "bestmove 0000") << r.session;
    }
}

TEST(Uci, MateScoresCountMoves) {
    RunResult r = run_quill(
        "uci\nposition fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 2\n"
        "position fen 8/8/8/8/8/5k2/P4q2/7K w - - 0 1\ngo depth 3\n");
    std::vector<std::string> lines = replies(r.out);
    ASSERT_EQ(bestmoves(lines).size(), 2u);
    EXPECT_NE(r.out.find("info depth 2 seldepth 2 score mate 1 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("score mate -1 "), std::string::npos) << r.out;
}

// The same searches under both protocols: same lines, same node counts, same moves.
TEST(Uci, SearchesAsUnderXboard) {
    RunResult xb = run_quill(
        "xboard\nnew\nmemory 1\nsd 6\nlevel 0 100 0\nusermove e2e4\nusermove g1f3\nquit\n");
    RunResult uci = run_quill(
        "uci\nsetoption name Hash value 1\nucinewgame\nposition startpos moves e2e4\ngo depth 6\n"
        "position startpos moves e2e4 g8f6 g1f3\ngo depth 6\n");
    std::vector<std::string> a = search_fingerprint(xb.out), b = search_fingerprint(uci.out);
    ASSERT_GE(a.size(), 12u) << xb.out;
    EXPECT_EQ(a, b);
    std::vector<std::string> moves = bestmoves(replies(uci.out));
    ASSERT_EQ(moves.size(), 2u);
    for (const std::string& m : moves) EXPECT_NE(xb.out.find("move " + m.substr(9, m.find(' ', 9) - 9) + " \n"), std::string::npos) << m;
}

TEST(UciDuringSearch, IsreadyAndStopAreAnsweredWhileSearching) {
    PipedQuill q;
    q.send("uci");
    ASSERT_EQ(q.read_until("uciok").back(), "uciok");
    q.send("position startpos");
    q.send("go infinite");
    std::vector<std::string> seen = q.read_until("info depth 6");
    ASSERT_EQ(seen.back().rfind("info depth 6", 0), 0u);
    q.send("isready");
    seen = q.read_until("readyok");
    ASSERT_EQ(seen.back(), "readyok");
    EXPECT_TRUE(bestmoves(seen).empty());
    q.send("stop");
    seen = q.read_until("bestmove");
    ASSERT_TRUE(std::regex_match(seen.back(), BESTMOVE_LINE)) << seen.back();
    EXPECT_NE(seen.back(), "bestmove 0000");
    // the stop does not linger: the next search runs to its depth
    q.send("go depth 3");
    seen = q.read_until("bestmove");
    EXPECT_EQ(infos(seen).size(), 3u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}

TEST(UciDuringSearch, InfiniteWaitsForStopEvenWhenTheSearchIsDone) {
    PipedQuill q;
    q.send("uci");
    q.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    q.send("go infinite");
    std::vector<std::string> seen = q.read_until("info depth 96");  // the depth limit, reached at once
    ASSERT_EQ(seen.back().rfind("info depth 96", 0), 0u);
    EXPECT_TRUE(bestmoves(q.read_for(300)).empty());
    q.send("stop");
    EXPECT_EQ(q.read_until("bestmove").back().substr(0, 13), "bestmove a1a8");
}

TEST(UciDuringSearch, QuitEndsTheProgramMidSearch) {
    PipedQuill q;
    q.send("uci");
    q.send("position startpos");
    q.send("go wtime 600000 btime 600000");
    ASSERT_EQ(q.read_until("info depth 5").back().rfind("info depth 5", 0), 0u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(5000), 0);
    EXPECT_EQ(bestmoves(q.read_for(0)).size(), 1u);  // the search still answers
}

// A "go" during a search waits for that search's bestmove; "stop" and "isready" behind it are
// still answered at once, and every "go" gets exactly one bestmove.
TEST(UciDuringSearch, GoDuringASearchWaitsItsTurn) {
    PipedQuill q;
    q.send("uci");
    q.send("position startpos");
    q.send("go infinite");
    ASSERT_EQ(q.read_until("info depth 4").back().rfind("info depth 4", 0), 0u);
    q.send("go depth 1");
    q.send("stop");
    q.send("isready");
    std::vector<std::string> seen = q.read_until("readyok", 1000);
    ASSERT_EQ(seen.back(), "readyok");
    for (const std::string& l : q.read_for(500)) seen.push_back(l);
    ASSERT_EQ(bestmoves(seen).size(), 2u);
    // the second search is the depth-1 one, run after the first bestmove
    const auto first = std::find(seen.begin(), seen.end(), bestmoves(seen)[0]);
    const std::vector<std::string> after(first + 1, seen.end());
    ASSERT_FALSE(infos(after).empty());
    EXPECT_EQ(infos(after).back().rfind("info depth 1 ", 0), 0u) << infos(after).back();
    // three at once: three answers, in turn
    q.send("go depth 2");
    q.send("go depth 2");
    q.send("go depth 2");
    q.send("isready");
    seen = q.read_until("readyok", 5000);
    for (const std::string& l : q.read_for(500)) seen.push_back(l);
    EXPECT_EQ(bestmoves(seen).size(), 3u);
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
}
