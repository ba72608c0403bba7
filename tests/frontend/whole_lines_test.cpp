// SPDX-License-Identifier: GPL-3.0-or-later
// The lines a user reads in both protocols: whole whatever move leads them, every MultiPV line
// whole and all of them again after "stop", and no line running on past the move after which
// the fifty-move rule lets a draw be claimed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/types.h"
#include "frontend/game/fen.h"
#include "support/engine.h"
#include "support/move_word.h"
#include "support/piped_engine.h"
#include "support/search_lines.h"

namespace {

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The UCI lines of the output that carry a line, and the bestmove, with the fields that depend
// on the clock masked (a long search also names the move it is on: no line of play).
std::vector<std::string> uci_lines(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& l : split_lines(out))
        if ((l.rfind("info depth ", 0) == 0 && l.find(" pv ") != std::string::npos) || l.rfind("bestmove ", 0) == 0)
            lines.push_back(std::regex_replace(l, std::regex(" (time|nps) \\d+"), " $1 _"));
    return lines;
}

std::vector<std::string> pv_of(const std::string& uci_line) {
    const size_t at = uci_line.find(" pv ");
    return at == std::string::npos ? std::vector<std::string>{} : words_of(uci_line.substr(at + 4));
}

// Moves played from fen, each looked up among the generated moves: the half-move clock after
// each (counted on from the FEN's field) and the keys of the positions from the first on.
// legal is false at the first move that is not; moves_left whether the last position has one.
struct Played {
    bool legal = true;
    std::vector<int> clocks;
    std::vector<uint64_t> keys;
    bool moves_left = true;
};

Played play_line(const std::string& fen, const std::vector<std::string>& moves) {
    Played p;
    int clock = std::stoi(words_of(fen)[4]);
    set_position(fen.c_str());
    p.keys.push_back(BOARD[KEY_WORD]);
    int side = SOM;
    Move last = 0;
    Move list[MAX_MOVES];
    for (const std::string& text : moves) {
        const int n = genmoves_general(BOARD, BINDEX, list, side, last);
        int found = -1;
        for (int j = 0; j < n; j++)
            if (move_word(list[j]) == text) found = j;
        if (found < 0) {
            p.legal = false;
            return p;
        }
        const Move m = list[found];
        clock = piece_from(m) == PAWN || piece_captured(m) != EMPTY ? 0 : clock + 1;
        p.clocks.push_back(clock);
        domove(BOARD, BINDEX, m, side, 1, last);
        p.keys.push_back(BOARD[KEY_WORD]);
        last = m;
        side = 1 - side;
    }
    p.moves_left = genmoves_general(BOARD, BINDEX, list, side, last) > 0;
    return p;
}

// Whether the game ends after the line: no legal move is left, or its last position stood
// before in it.
bool ends_the_game(const std::string& fen, const std::vector<std::string>& moves) {
    const Played p = play_line(fen, moves);
    return p.legal && (!p.moves_left || std::find(p.keys.begin(), p.keys.end() - 1, p.keys.back()) != p.keys.end() - 1);
}

}  // namespace

// A new best move at the root used to cut the line to the move and its reply, in every
// protocol; the lines are now the search's whole ones (a line that only bounds the score has
// the move alone: nothing below it was searched yet).
TEST(WholeLines, UciLinesStayWholeWhenTheBestMoveChanges) {
    const RunResult r = run_quill("uci\nposition startpos\ngo depth 10\n");
    const std::vector<std::string> expected = {
        "info depth 1 seldepth 1 score cp 60 time _ nodes 20 nps _ hashfull 0 pv g1f3",
        "info depth 2 seldepth 2 score cp 0 time _ nodes 100 nps _ hashfull 0 pv g1f3 g8f6",
        "info depth 3 seldepth 3 score cp 60 time _ nodes 693 nps _ hashfull 0 pv g1f3 g8f6 b1c3",
        "info depth 4 seldepth 6 score cp 0 time _ nodes 1471 nps _ hashfull 0 pv g1f3 g8f6 b1c3 b8c6",
        "info depth 5 seldepth 8 score cp 27 time _ nodes 3262 nps _ hashfull 1 pv g1f3 g8f6 b1c3 b8c6 e2e3",
        "info depth 6 seldepth 11 score cp 0 time _ nodes 16063 nps _ hashfull 1 pv g1f3 g8f6 b1c3 b8c6 e2e3 d7d6",
        "info depth 7 seldepth 11 score cp 22 time _ nodes 24216 nps _ hashfull 1 pv g1f3 g8f6 b1c3 b8c6 e2e3 d7d6 g2g3",
        "info depth 8 seldepth 18 score cp 4 lowerbound time _ nodes 53585 nps _ hashfull 1 pv b1c3",
        "info depth 8 seldepth 18 score cp 4 time _ nodes 75733 nps _ hashfull 2 pv b1c3 g8f6 e2e4 b8c6 d2d4 d7d5",
        "info depth 9 seldepth 19 score cp 11 lowerbound time _ nodes 139792 nps _ hashfull 2 pv g1f3",
        "info depth 9 seldepth 19 score cp 13 time _ nodes 172323 nps _ hashfull 2 pv g1f3 g8f6 b1c3 d7d6 e2e4 e7e5 "
        "d2d4 b8c6 g2g3",
        "info depth 10 seldepth 23 score cp 18 lowerbound time _ nodes 262802 nps _ hashfull 8 pv e2e3",
        "info depth 10 seldepth 23 score cp 18 time _ nodes 298538 nps _ hashfull 8 pv e2e3 g8f6 g1f3 b8c6 b1c3 d7d5 "
        "b2b3 e7e6 g2g3 f8c5",
        "bestmove e2e3 ponder g8f6",
    };
    EXPECT_EQ(uci_lines(r.out), expected);
}

// The lines of MultiPV 2 and 3 were mostly their move and its reply; each is its move's whole
// line, as the first is.
TEST(WholeLines, MultiPvLinesAreWhole) {
    const RunResult r = run_quill("uci\nsetoption name MultiPV value 3\nposition startpos\ngo depth 10\n");
    const std::vector<std::string> lines = uci_lines(r.out);
    ASSERT_GE(lines.size(), 5u) << r.out;
    const std::vector<std::string> last_iteration(lines.end() - 5, lines.end() - 2);
    const std::vector<std::string> expected = {
        "info depth 10 seldepth 23 multipv 1 score cp 10 time _ nodes 757056 nps _ hashfull 22 pv g2g3 g8f6 g1f3 "
        "b8c6 d2d3 d7d5 b1d2 c8g4 b2b3 e7e5",
        "info depth 10 seldepth 23 multipv 2 score cp 10 time _ nodes 757056 nps _ hashfull 22 pv b2b3 g8f6 g1f3 "
        "b8c6 g2g3 d7d5 b1c3 c8g4 d2d4 d8d6",
        "info depth 10 seldepth 23 multipv 3 score cp 9 time _ nodes 757056 nps _ hashfull 22 pv g1f3 g8f6 d2d4 "
        "e7e6 b1c3 g7g6 e2e4 b8c6 e4e5 f6g4",
    };
    EXPECT_EQ(last_iteration, expected);
}

// The positions of the report that had short lines: the opening, two middlegames with tactics
// and an endgame, three lines each. An exact line at depth 4 or more has four moves or more
// unless the game ends inside it: a mate, or a position repeated, which the search scores a draw.
TEST(WholeLines, ExactLinesHaveAtLeastFourMoves) {
    const char* const fens[] = {
        START_FEN,
        "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1",
        "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
        "8/8/1p3k2/p1p2p2/P1P2P2/1P3K2/8/8 w - - 0 1",
    };
    std::string input = "uci\nsetoption name MultiPV value 3\n";
    for (const char* fen : fens) input += std::string("position fen ") + fen + "\ngo depth 10\n";
    const RunResult r = run_quill(input, "", 300);
    size_t fen = 0, exact = 0;
    for (const std::string& line : uci_lines(r.out)) {
        if (line.rfind("bestmove", 0) == 0) fen++;
        if (line.rfind("info", 0) != 0 || line.find("bound") != std::string::npos) continue;
        if (std::stoi(words_of(line)[2]) < 4 || line.find("score mate") != std::string::npos) continue;
        exact++;
        const std::vector<std::string> pv = pv_of(line);
        if (pv.size() < 4) { EXPECT_TRUE(ends_the_game(fens[fen], pv)) << line; }
    }
    EXPECT_EQ(fen, std::size(fens));
    EXPECT_GT(exact, 0u);
}

// The analysis of xboard prints each new best move with its line once its re-search is done:
// the whole line, where it was cut to the move and its reply ("8 4 1 63530 b1c3 g8f6").
TEST(WholeLines, XboardAnalysisLinesAreWhole) {
    PipedQuill q;
    for (const char* c : {"xboard", "new", "sd 10", "analyze"}) q.send(c);
    std::vector<std::string> seen = q.read_until("10 18 ");
    const std::vector<std::string> closing = q.read_until("10 18 ");
    seen.insert(seen.end(), closing.begin(), closing.end());
    q.send("exit");
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);
    const std::vector<std::string> lines = masked_xboard_lines(seen);
    const std::vector<std::string> expected = {
        "1 60 _ 20 g1f3",
        "2 0 _ 100 g1f3 g8f6",
        "3 60 _ 693 g1f3 g8f6 b1c3",
        "4 0 _ 1471 g1f3 g8f6 b1c3 b8c6",
        "5 27 _ 3262 g1f3 g8f6 b1c3 b8c6 e2e3",
        "6 0 _ 16063 g1f3 g8f6 b1c3 b8c6 e2e3 d7d6",
        "7 22 _ 24216 g1f3 g8f6 b1c3 b8c6 e2e3 d7d6 g2g3",
        "8 4 _ 63530 b1c3 g8f6 e2e4 b8c6 d2d4 d7d5",
        "8 4 _ 75733 b1c3 g8f6 e2e4 b8c6 d2d4 d7d5",
        "9 13 _ 147679 g1f3 g8f6 b1c3 d7d6 e2e4 e7e5 d2d4 b8c6 g2g3",
        "9 13 _ 172323 g1f3 g8f6 b1c3 d7d6 e2e4 e7e5 d2d4 b8c6 g2g3",
        "10 18 _ 270449 e2e3 g8f6 g1f3 b8c6 b1c3 d7d5 b2b3 e7e6 g2g3 f8c5",
        "10 18 _ 298538 e2e3 g8f6 g1f3 b8c6 b1c3 d7d5 b2b3 e7e6 g2g3 f8c5",
    };
    EXPECT_EQ(lines, expected);
}

// "stop" during a MultiPV search: the answer ends with all K lines of the last completed
// iteration again, as they were printed but for the counts of now, then the first's bestmove.
TEST(WholeLines, StopReprintsEveryMultiPvLine) {
    constexpr int K = 3;
    PipedQuill q;
    q.send("uci");
    q.read_until("uciok");
    q.send("setoption name MultiPV value " + std::to_string(K));
    q.send("position startpos");
    q.send("go infinite");
    std::vector<std::string> seen;
    while (seen.empty() || seen.back().find("depth 7 seldepth") == std::string::npos ||
           seen.back().find("multipv 3") == std::string::npos) {
        const std::vector<std::string> more = q.read_until("info depth 7");
        ASSERT_FALSE(more.empty());
        seen.insert(seen.end(), more.begin(), more.end());
    }
    q.send("stop");
    const std::vector<std::string> rest = q.read_until("bestmove");
    seen.insert(seen.end(), rest.begin(), rest.end());
    q.send("quit");
    EXPECT_EQ(q.wait_exit(), 0);

    const std::vector<std::string> lines = uci_lines([&] {
        std::string out;
        for (const std::string& l : seen) out += l + "\n";
        return out;
    }());
    ASSERT_GE(lines.size(), size_t(2 * K + 1));
    ASSERT_EQ(lines.back().rfind("bestmove ", 0), 0u);
    // the answer's last K lines and the last complete group printed before them
    const size_t reprint = lines.size() - 1 - K;
    auto without_counts = [](const std::string& l) {
        return std::regex_replace(l, std::regex(" (seldepth|nodes|hashfull) \\d+"), "");
    };
    size_t group = reprint;
    while (group > 0 && lines[group - 1].find("multipv " + std::to_string(K) + " ") == std::string::npos) group--;
    ASSERT_GE(group, size_t(K)) << "no complete group before the reprint";
    group -= K;
    for (int l = 0; l < K; l++) {
        SCOPED_TRACE(lines[reprint + size_t(l)]);
        EXPECT_NE(lines[reprint + size_t(l)].find("multipv " + std::to_string(l + 1) + " "), std::string::npos);
        EXPECT_EQ(without_counts(lines[reprint + size_t(l)]), without_counts(lines[group + size_t(l)]));
    }
    EXPECT_EQ(words_of(lines.back())[1], pv_of(lines[reprint])[0]);
}

// The game's half-move clock (the FEN's field and the moves since, taken back with them)
// ends every printed line at the move after which a draw can be claimed, in both protocols.
// A rook against a bare king: no line resets the clock unless a pawn is in it.
TEST(WholeLines, LinesEndWhereTheFiftyMoveRuleAllowsAClaim) {
    const std::string rook = "8/8/8/3k4/8/8/8/R3K3 w - - ";
    const std::string pawn = "8/8/8/3k4/8/8/P7/R3K3 w - - ";
    const struct {
        std::string commands;  // a session searching to depth 6 (a "quit" would end a UCI search)
        std::string fen;       // where the lines start, with the clock there
        int cap;               // the moves a line ends at, 0 where the rule does not bind
    } cases[] = {
        {"uci\nposition fen " + rook + "97 120\ngo depth 6\n", rook + "97 120", 3},
        {"uci\nposition fen " + rook + "99 120\ngo depth 6\n", rook + "99 120", 1},
        {"uci\nposition fen " + rook + "100 120\ngo depth 6\n", rook + "100 120", 1},  // a claim is due: the move alone
        {"uci\nposition fen " + rook + "0 120\ngo depth 6\n", rook + "0 120", 0},
        {"uci\nposition fen " + rook + "99999999999 120\ngo depth 6\n", rook + "9999 120", 1},  // read without overflow
        // the moves since the set-up count on; a pawn's move starts again at zero
        {"uci\nposition fen 8/8/8/3k4/8/8/8/R3K3 b - - 92 120 moves d5d4 e1e2 d4d5 e2e1 d5d4\ngo depth 6\n",
         "8/8/8/8/3k4/8/8/R3K3 w - - 97 123", 3},
        {"uci\nposition fen " + pawn + "98 120 moves a2a3 d5d4 a1a2\ngo depth 6\n",
         "8/8/8/8/3k4/P7/R7/4K3 b - - 2 121", 0},
        {"xboard\nsetboard " + rook + "97 120\nsd 6\ngo\nquit\n", rook + "97 120", 3},
        // two moves made, one taken back: one move on the clock
        {"xboard\nsetboard " + rook + "96 120\nforce\nusermove e1e2\nusermove d5d4\nundo\nsd 6\ngo\nquit\n",
         "8/8/8/3k4/8/8/4K3/R7 b - - 97 120", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const RunResult r = run_quill(c.commands);
        size_t longest = 0;
        for (const std::string& l : split_lines(r.out)) {
            std::vector<std::string> moves;
            if (l.rfind("info depth ", 0) == 0) {
                moves = pv_of(l);
            } else if (!masked_xboard_line(l).empty()) {
                moves = words_of(l);
                moves.erase(moves.begin(), moves.begin() + 4);
            } else {
                continue;
            }
            if (!moves.empty() && (moves.back().back() == '!' || moves.back().back() == '?')) moves.back().pop_back();
            const Played p = play_line(c.fen, moves);
            ASSERT_TRUE(p.legal) << l;
            const std::vector<int>& clocks = p.clocks;
            const size_t claim = size_t(std::find_if(clocks.begin(), clocks.end(), [](int n) { return n >= 100; }) - clocks.begin());
            EXPECT_GE(claim + 1, clocks.size()) << "a line runs on past a claim: " << l;
            longest = std::max(longest, moves.size());
        }
        if (c.cap) {
            EXPECT_EQ(longest, size_t(c.cap)) << r.out;
        } else {
            EXPECT_GE(longest, 6u) << r.out;
        }
    }
}
