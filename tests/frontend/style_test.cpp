// SPDX-License-Identifier: GPL-3.0-or-later
// The Style option through both protocols: announced, set in any case, refused with a reason,
// and read at the next search; the full style plays legal moves with threads, pondering and
// MultiPV under UCI and xboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "frontend/game/notation.h"
#include "support/engine.h"
#include "support/piped_engine.h"
#include "support/search_lines.h"

namespace {

// FullStyle's first test needs the two styles to give different records from this position at
// depth 6. With another position or depth, its EXPECT_NE has to be checked again.
const std::string MIDDLEGAME = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 8";

TEST(FullStyle, OptionChoosesTheSearchUnderBothProtocols) {
    const std::string uci_go = "position fen " + MIDDLEGAME + "\ngo depth 6\n";
    const std::string xboard_go = "setboard " + MIDDLEGAME + "\nsd 6\nst 30\ngo\nquit\n";
    // The option lines go in before the position and the search, so the setting is in place when
    // "go" arrives. Both lambdas return the across-protocols form of the record, because a UCI run
    // is compared directly with an xboard run below.
    const auto uci = [&](const std::string& set) {
        return search_record_across_protocols(run_quill("uci\n" + set + uci_go).out);
    };
    const auto xboard = [&](const std::string& set) {
        return search_record_across_protocols(run_quill("xboard\nprotover 2\n" + set + xboard_go).out);
    };
    const std::vector<std::string> classic = uci(""), full = uci("setoption name Style value Full\n");
    // Two empty records would compare equal, so both references must hold something before
    // anything is measured against them.
    ASSERT_FALSE(classic.empty());
    ASSERT_FALSE(full.empty());
    EXPECT_NE(full, classic);
    // the same searches whatever the case, the protocol, or a setting changed back
    EXPECT_EQ(uci("setoption name style value fULL\n"), full);
    EXPECT_EQ(uci("setoption name Style value Full\nsetoption name Style value Classic\n"), classic);
    EXPECT_EQ(xboard("option Style=Full\n"), full);
    EXPECT_EQ(xboard("option Style=Full\noption Style=Classic\n"), classic);
    EXPECT_EQ(xboard(""), classic);
    // a value that is no style leaves it, and UCI says why
    const std::string refused = run_quill("uci\nsetoption name Style value Full\nsetoption name Style value Wild\n" + uci_go).out;
    // Full is set before the bad value, so the message and the search together show that the
    // current style stays, not that the default returns.
    EXPECT_NE(refused.find("info string Style: Wild is not Classic or Full, left at Full\n"), std::string::npos);
    EXPECT_EQ(search_record_across_protocols(refused), full);
    EXPECT_EQ(xboard("option Style=Wild\n"), classic);
}

TEST(FullStyle, ConsoleTestKeepsTheClassicStyle) {
    // the console's test command searches as the classic style whatever the setting
    const std::string epd = std::string(QUILL_SOURCE_DIR) + "/tests/frontend/wac_first5.epd";
    // Only the lines with the solved count or the node counts are kept, so other output cannot
    // make the two runs differ. No protocol command is sent, which leaves the engine at its
    // console.
    const auto nodes_line = [&](const std::string& set) {
        const std::string out = run_quill(set + "sd 4\ntest " + epd + "\nquit\n").out;
        std::string kept;
        for (const std::string& l : split_lines(out))
            if (l.find("found ") != std::string::npos || l.find("nodes") != std::string::npos) kept += l + "\n";
        return kept;
    };
    const std::string classic = nodes_line("");
    ASSERT_FALSE(classic.empty());
    EXPECT_EQ(nodes_line("option Style=Full\n"), classic);
}

// The legal moves' texts in the position after moves from the start.
std::vector<std::string> legal_after(const std::vector<std::string>& moves) {
    // The replay uses this process's own BOARD, BINDEX and SOM, not those of the piped engine, and
    // starts afresh on each call.
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Move last = 0;
    Move list[MAX_MOVES];
    char text[MOVE_TEXT_SIZE];
    for (const std::string& played : moves) {
        const int n = genmoves_general(BOARD, BINDEX, list, SOM, last);
        Move found = 0;
        for (int i = 0; i < n; i++) {
            move_text(list[i], text);
            if (played == text) found = list[i];
        }
        EXPECT_NE(found, 0u) << played;
        // An unknown move is recorded as a failure and gives an empty list, which callers also get
        // when the game is over.
        if (!found) return {};
        // The generator takes the side from SOM and the previous move from last, so both are
        // updated after domove; a stale last would lose en-passant captures.
        domove(BOARD, BINDEX, found, SOM, 1, last);
        last = found;
        SOM = 1 - SOM;
    }
    std::vector<std::string> texts;
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last);
    for (int i = 0; i < n; i++) {
        move_text(list[i], text);
        texts.emplace_back(text);
    }
    return texts;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const std::string& x : v)
        if (x == s) return true;
    return false;
}

// The word after prefix in line ("bestmove e2e4 ponder e7e5": "e2e4" after "bestmove ").
std::string word_after(const std::string& line, const std::string& prefix) {
    const size_t at = line.find(prefix);
    if (at == std::string::npos) return "";
    const size_t from = at + prefix.size();
    // When the word ends the line, find gives npos and the huge count is cut at the end: "bestmove
    // e2e4" still yields "e2e4".
    return line.substr(from, line.find(' ', from) - from);
}

TEST(FullStyleThreads, UciGameWithThreadsPonderAndMultiPvIsLegal) {
    PipedQuill q;
    q.send("uci");
    q.send("setoption name Style value Full");
    q.send("setoption name Threads value 3");
    q.send("setoption name Ponder value true");
    q.send("isready");
    ASSERT_EQ(q.read_until("readyok").back(), "readyok");
    std::vector<std::string> moves;
    for (int ply = 0; ply < 24; ply++) {
        const std::vector<std::string> legal = legal_after(moves);
        // Mate or stalemate ends the game before 24 plies.
        if (legal.empty()) break;
        std::string position = "position startpos moves";
        for (const std::string& m : moves) position += " " + m;
        q.send(position);
        // Plies 2, 5, 8 and so on search three lines; the others go back to one, so the setting
        // changes during the game.
        q.send(ply % 3 == 2 ? "setoption name MultiPV value 3" : "setoption name MultiPV value 1");
        q.send("go wtime 4000 btime 4000 winc 50 binc 50");
        const std::string last = q.read_until("bestmove", 8000).back();
        const std::string move = word_after(last, "bestmove ");
        // An illegal move has to stop the test here, since every later position is built from
        // moves.
        ASSERT_TRUE(contains(legal, move)) << "ply " << ply << ": " << last;
        moves.push_back(move);
        // ponder on the expected reply, then the hit or a miss
        const std::string reply = word_after(last, " ponder ");
        if (reply.empty() || !contains(legal_after(moves), reply)) continue;
        q.send(position + " " + move + " " + reply);
        q.send("go ponder wtime 4000 btime 4000 winc 50 binc 50");
        // Odd plies get the hit, even ones the stop. Either way a bestmove follows and must be
        // read now, or the next ply would take it for its own answer.
        q.send(ply % 2 ? "ponderhit" : "stop");
        const std::string answered = q.read_until("bestmove", 8000).back();
        // The pondered answer is checked on a copy. If e2e4 was played and e7e5 expected, the next
        // ply still searches the position after e2e4 alone.
        std::vector<std::string> with_reply = moves;
        with_reply.push_back(reply);
        EXPECT_TRUE(contains(legal_after(with_reply), word_after(answered, "bestmove "))) << answered;
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(3000), 0);
}

TEST(FullStyleThreads, XboardGameWithThreadsAndPonderIsLegal) {
    PipedQuill q;
    q.send("xboard");
    q.send("protover 2");
    q.send("option Style=Full");
    q.send("cores 3");
    q.send("hard");
    q.send("new");
    q.send("level 0 0:20 0.05");
    std::vector<std::string> moves;
    for (int ply = 0; ply < 24; ply++) {
        // The engine keeps the game itself and is sent no position, so moves must mirror each move
        // it announces for the legal list to match its board.
        const std::vector<std::string> legal = legal_after(moves);
        if (legal.empty()) break;
        // The clocks are in centiseconds, so each side is given 8 seconds before every move.
        q.send("time 800");
        q.send("otim 800");
        q.send("go");
        const std::vector<std::string> seen = q.read_until("move ", 8000);
        const std::string move = word_after(seen.back(), "move ");
        ASSERT_TRUE(contains(legal, move)) << "ply " << ply << ": " << seen.back();
        moves.push_back(move);
        q.send("force");  // the engine's ponder search ends; it plays the other side next
    }
    q.send("quit");
    EXPECT_EQ(q.wait_exit(3000), 0);
}

}  // namespace
