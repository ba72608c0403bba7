// SPDX-License-Identifier: GPL-3.0-or-later
// The strength settings as front ends send them: UCI's setoption and xboard's option command.
// With the limit off, or at the top level, every search is the full one; on, a level above 1220
// refuses a capture that one ply of search takes and that lets the opponent mate at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "search/strength.h"
#include "support/engine.h"
#include "support/search_lines.h"

namespace {

// The rook takes a knight on a7 and leaves its back rank to ...Rd1 mate.
const std::string BACK_RANK = "3r2k1/n4ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";
const std::string TOP = std::to_string(STRENGTH_MAX_ELO);

std::string played(const std::vector<std::string>& record) { return record.empty() ? "" : record.back(); }

TEST(StrengthOptions, UciSettingsOffOrAtTheTopSearchInFull) {
    const std::string go = "position fen " + BACK_RANK + "\ngo depth 3\n";
    const std::vector<std::string> full = search_record(run_quill("uci\n" + go).out);
    ASSERT_FALSE(full.empty());
    const char* const settings[] = {
        "setoption name UCI_Elo value 800\n",
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_LimitStrength value false\n"
        "setoption name UCI_Elo value 1300\n",
        "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 99999\n",
        "setoption name UCI_LimitStrength value maybe\nsetoption name UCI_Elo value 1300\n",
    };
    for (const char* s : settings) EXPECT_EQ(search_record(run_quill("uci\n" + std::string(s) + go).out), full) << s;
    EXPECT_EQ(played(full), "bestmove a1c1 ponder a7b5");
}

TEST(StrengthOptions, LimitedLevelsAvoidTheMateInOneUnderBothProtocols) {
    const std::string uci_go = "position fen " + BACK_RANK + "\ngo depth 1\n";
    const std::string xboard_go = "setboard " + BACK_RANK + "\nsd 1\nst 5\ngo\n";
    // one ply of full search takes the knight
    EXPECT_EQ(played(search_record(run_quill("uci\n" + uci_go).out)), "bestmove a1a7");
    EXPECT_EQ(played(search_record(run_quill("xboard\nprotover 2\n" + xboard_go + "quit\n").out)), "move a1a7");
    struct Row {
        std::string session;
        const char* refused;
    };
    const Row rows[] = {
        {"uci\nsetoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1300\n" + uci_go,
         "bestmove a1a7"},
        {"uci\nsetoption name uci_elo value 1250\nsetoption name uci_limitstrength value true\n" + uci_go,
         "bestmove a1a7"},
        {"xboard\nprotover 2\noption UCI_LimitStrength=1\noption UCI_Elo=1300\n" + xboard_go + "quit\n", "move a1a7"},
        {"xboard\nprotover 2\noption UCI_Elo=1250\noption UCI_LimitStrength=true\n" + xboard_go + "quit\n",
         "move a1a7"},
    };
    for (const Row& r : rows) {
        for (int game = 0; game < 5; game++) {
            const std::string move = played(search_record(run_quill(r.session).out));
            EXPECT_FALSE(move.empty()) << r.session;
            EXPECT_NE(move, r.refused) << r.session;
        }
    }
}

TEST(StrengthOptions, XboardSettingsOffOrUnreadableSearchInFull) {
    const std::string go = "setboard " + BACK_RANK + "\nsd 3\nst 5\ngo\nquit\n";
    const std::vector<std::string> full = search_record(run_quill("xboard\nprotover 2\n" + go).out);
    ASSERT_FALSE(full.empty());
    const char* const settings[] = {
        "option UCI_Elo=800\n",
        "option UCI_LimitStrength=1\noption UCI_LimitStrength=0\noption UCI_Elo=1300\n",
        "option UCI_LimitStrength=1\noption UCI_Elo=99999\n",
        "option UCI_LimitStrength=yes\noption UCI_Elo=1300\n",
        "option UCI_LimitStrength=1\noption Elo=1300\noption UCI_Elo=strong\noption UCI_Elo\n",
    };
    for (const char* s : settings)
        EXPECT_EQ(search_record(run_quill("xboard\nprotover 2\n" + std::string(s) + go).out), full) << s;
    EXPECT_EQ(played(full), "move a1c1");
}

// A weakened search keeps a few root lines exact each iteration. UCI numbers them, depth by
// depth, and ends on the line of the move played; xboard has no numbers, and a second line at
// one depth would read as a new best move: it shows one line a depth, the best.
TEST(StrengthOptions, WeakenedLinesAreNumberedUnderUciAndOneADepthUnderXboard) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    const int lines = strength_params(1000).lines;
    ASSERT_GE(lines, 2);
    std::smatch m;

    const std::string uci = run_quill("uci\nsetoption name UCI_LimitStrength value true\n"
                                      "setoption name UCI_Elo value 1000\nposition fen " + fen + "\ngo depth 4\n").out;
    static const std::regex numbered(R"(info depth (\d+) seldepth \d+ multipv (\d+) score cp -?\d+ time \d+ nodes \d+ nps \d+ hashfull \d+ pv(?: [a-h][1-8][a-h][1-8][qrbn]?)+)");
    static const std::regex played_line(R"(info depth 4 seldepth \d+ score cp -?\d+ time \d+ nodes \d+ nps \d+ hashfull \d+ pv (\S+).*)");
    std::vector<std::string> infos;
    std::string bestmove;
    for (const std::string& l : split_lines(uci)) {
        if (l.rfind("info ", 0) == 0 && l.find(" currmove ") == std::string::npos) infos.push_back(l);
        if (l.rfind("bestmove ", 0) == 0) bestmove = l;
    }
    ASSERT_EQ(infos.size(), size_t(4 * lines + 1)) << uci;
    for (int d = 1; d <= 4; d++)
        for (int k = 1; k <= lines; k++) {
            const std::string& l = infos[size_t((d - 1) * lines + k - 1)];
            ASSERT_TRUE(std::regex_match(l, m, numbered)) << l;
            EXPECT_EQ(m[1].str() + " " + m[2].str(), std::to_string(d) + " " + std::to_string(k)) << l;
        }
    ASSERT_TRUE(std::regex_match(infos.back(), m, played_line)) << infos.back();
    const std::string best = "bestmove " + m[1].str();
    EXPECT_TRUE(bestmove == best || bestmove.rfind(best + " ponder ", 0) == 0) << bestmove;

    const std::vector<std::string> xboard = split_lines(
        run_quill("xboard\nprotover 2\noption UCI_LimitStrength=1\noption UCI_Elo=1000\nsetboard " + fen +
                  "\nsd 4\nst 5\ngo\nquit\n").out);
    static const std::regex line(R"((\d+) -?\d+ \d+ \d+(?: [a-h][1-8][a-h][1-8][qrbn]?)+)");
    auto it = std::find(xboard.begin(), xboard.end(), "depth score time nodes move");
    ASSERT_NE(it, xboard.end());
    std::vector<std::string> depths;
    for (++it; it != xboard.end() && it->rfind("move ", 0) != 0; ++it) {
        ASSERT_TRUE(std::regex_match(*it, m, line)) << *it;
        depths.push_back(m[1].str());
    }
    EXPECT_NE(it, xboard.end());
    EXPECT_EQ(depths, (std::vector<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
