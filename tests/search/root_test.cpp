// SPDX-License-Identifier: GPL-3.0-or-later
// Root search: iterations, the no-budget and no-move exits, the book's ply limit, and what
// it hands back.
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/book.h"
#include "frontend/output.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search_fixture.h"

namespace {

using RootSearch = SearchTest;

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(RootSearch, DepthOneRunsOneIteration) {
    position(START);
    const Snapshot before = snapshot();
    const RootRun r = run_root(1);
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines.front(), "depth score time nodes move");
    for (size_t i = 1; i < r.lines.size(); i++) EXPECT_EQ(r.lines[i].rfind("1 ", 0), 0u) << r.lines[i];
    EXPECT_EQ(r.lines.back().substr(r.lines.back().rfind(' ') + 1), move_text(r.move));
    EXPECT_TRUE(snapshot() == before);
    // the move carries the castle rights of the position
    EXPECT_EQ(castle_rights(r.move), int(BOARD[CASTLE_WORD]));
}

TEST_F(RootSearch, MateInTwoIsFoundAndScored) {
    position("2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1");
    const RootRun r = run_root(4);
    EXPECT_EQ(move_text(r.move), "g3g6");
    EXPECT_EQ(best_score, INF - 3);
    // the line shows the mate as xboard reads one: 100000 + the moves to it
    EXPECT_EQ(r.lines.back().rfind("4 100002 ", 0), 0u) << r.lines.back();
}

TEST_F(RootSearch, BudgetStopsTheSearchWithALegalMove) {
    position("r1b2rk1/pp1nqppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 0 1");
    const Snapshot before = snapshot();
    set_budget(0.05);
    const RootRun r = run_root(DEFAULT_MAX_DEPTH);
    // either the half-budget rule or the time-out ended it, long before the depth limit
    if (r.lines.size() > 1) {
        EXPECT_LT(std::stoi(r.lines.back()), 20);
    }
    EXPECT_TRUE(snapshot() == before);
    EXPECT_TRUE(is_legal_here(r.move));
}

TEST_F(RootSearch, NoBudgetPrintsOnlyTheHeader) {
    position(START);
    set_budget(0);
    Move list[MAX_MOVES];
    genmoves_general(BOARD, BINDEX, list, WHITE, 0);
    const RootRun r = run_root(10);
    EXPECT_EQ(r.lines, std::vector<std::string>{"depth score time nodes move"});
    EXPECT_EQ(move_id(r.move), move_id(list[0]));
    EXPECT_EQ(best_score, -INF);
}

TEST_F(RootSearch, NoLegalMoveReturnsNothingSilently) {
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"}) {
        position(fen);
        best_score = 4321;
        const RootRun r = run_root(5);
        EXPECT_EQ(r.move, 0u) << fen;
        EXPECT_TRUE(r.lines.empty()) << fen;
        EXPECT_EQ(best_score, 4321) << fen;
        // the result says the same: no move, no line, and the score best_score keeps
        EXPECT_EQ(r.result.line.length, 0) << fen;
        EXPECT_EQ(r.result.score, 4321) << fen;
    }
}

// What the search hands back: the move, its line and the reply it expects, the iteration and
// its score, for a search that ran to its depth and for one a node limit cut short.
TEST_F(RootSearch, ResultHoldsTheMoveItsLineAndTheReply) {
    position(START);
    const RootRun whole = run_root(5);
    const SearchResult& r = whole.result;
    EXPECT_FALSE(r.stopped);
    EXPECT_FALSE(r.from_book);
    EXPECT_EQ(r.depth, 5);
    ASSERT_GE(r.line.length, 2);
    EXPECT_EQ(move_id(r.line.moves[0]), move_id(r.best));
    EXPECT_EQ(r.ponder, r.line.moves[1]);
    EXPECT_EQ(r.score, best_score);
    EXPECT_EQ(r.line_score, r.score);
    EXPECT_EQ(r.nodes, NODECOUNT);

    position(START);
    limits.nodes = 2000;
    const RootRun cut = run_root(20);
    EXPECT_TRUE(cut.result.stopped);
    EXPECT_GT(cut.result.depth, 0);
    EXPECT_LT(cut.result.depth, 20);
    EXPECT_EQ(move_id(cut.result.line.moves[0]), move_id(cut.result.best));
}

// A search cut short keeps the score it had: a queen up stays a queen up, whether the node
// limit falls among the other root moves or in the first one's search.
TEST_F(RootSearch, CutShortKeepsItsScore) {
    for (uint64_t nodes : {300, 1000, 3000, 10000, 30000}) {
        position("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
        limits.nodes = nodes;
        const RootRun r = run_root(30);
        ASSERT_TRUE(r.result.stopped) << nodes;
        EXPECT_GT(r.result.score, 500) << nodes;
        EXPECT_EQ(best_score, r.result.score) << nodes;
    }
}

TEST_F(RootSearch, BookIsAskedUpToPly32) {
    ASSERT_EQ(BookFile, nullptr);
    const bool muted = mute_comments;
    mute_comments = false;
    for (int ply : {32, 33}) {
        position(START);
        PLY = ply;
        Hash_Stack[PLY] = BOARD[KEY_WORD];
        const RootRun r = run_root(1);
        bool asked = false;
        for (const std::string& line : r.lines) asked |= line == "# no book.bin found";
        EXPECT_EQ(asked, ply <= 32) << "PLY " << ply;
    }
    mute_comments = muted;
}

// The line of the last iteration begins with the move played, is printed whole on the closing
// line and is legal move by move; it leaves the position as it was.
TEST_F(RootSearch, PrincipalVariationIsLegalInTurnAndPrinted) {
    const struct {
        const char* fen;
        int depth;
        size_t min_length;
    } cases[] = {
        {START, 7, 4},
        {"r1b2rk1/pp1nqppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 0 1", 6, 3},
        {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 4, 3},  // mate in two: g3g6 and on
        {"8/P6k/8/8/8/8/6K1/8 w - - 0 1", 5, 2},                                  // a promotion starts it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        position(c.fen);
        const Snapshot before = snapshot();
        const RootRun r = run_root(c.depth);
        const PvLine& pv = r.result.line;
        ASSERT_GE(size_t(pv.length), c.min_length);
        EXPECT_EQ(move_id(pv.moves[0]), move_id(r.move));
        std::string printed;
        uint64_t keys[PV_MAX];
        Move last = 0;
        int side = SOM;
        for (int i = 0; i < pv.length; i++) {
            printed += ' ';
            printed += move_text(pv.moves[i]);
            Move list[MAX_MOVES];
            const int n = genmoves_general(BOARD, BINDEX, list, side, last);
            int found = -1;
            for (int j = 0; j < n; j++)
                if (move_id(list[j]) == move_id(pv.moves[i])) found = j;
            ASSERT_GE(found, 0) << "move " << i << " " << move_text(pv.moves[i]);
            keys[i] = BOARD[KEY_WORD];
            domove(BOARD, BINDEX, list[found], side, 1, last);
            last = list[found];
            side = 1 - side;
        }
        for (int i = pv.length - 1; i >= 0; i--) {
            side = 1 - side;
            undomove(BOARD, BINDEX, pv.moves[i], side, 1, keys[i]);
        }
        EXPECT_TRUE(snapshot() == before);
        const std::string& closing = r.lines.back();
        EXPECT_EQ(closing.rfind(std::to_string(c.depth) + " ", 0), 0u) << closing;
        EXPECT_EQ(closing.substr(closing.size() - printed.size()), printed) << closing;
    }
}

}  // namespace
