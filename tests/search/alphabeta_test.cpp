// SPDX-License-Identifier: GPL-3.0-or-later
// Alpha-beta search: scores of real positions, the time-out, and the pruning and reduction
// conditions, each seen through what the search leaves behind (nodes, table, killers).
#include <cstring>

#include "board/check.h"
#include "board/makemove.h"
#include "book/polyglot_key.h"
#include "frontend/game/notation.h"
#include "search/alphabeta.h"
#include "search/killers.h"
#include "search/search_fixture.h"

namespace {

class AlphaBeta : public SearchTest {
protected:
    // A search of the set-up position from a clean game record; fresh table and killers.
    int search(int depth, int ply, Move last, int alpha, int beta, int null_ok = 1, int count_nodes = 1) {
        init_tt();
        std::memset(Hash_Stack, 0, sizeof Hash_Stack);
        NODECOUNT = 0;
        time_start(NO_TIME_LIMIT);
        return alphabeta(SOM, depth, ply, last, int16_t(alpha), int16_t(beta), count_nodes, null_ok);
    }
    const TTEntry* entry_here() { return load_from_tt(BOARD[KEY_WORD]); }
};

TEST_F(AlphaBeta, MateAndStalemateScores) {
    struct Case {
        const char* fen;
        int depth, ply, score;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, 0, INF - 1},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, 10, INF - 11},
        {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 4, 0, INF - 3},
        {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 4, 0, INF - 3},
        {"k4r2/1R4pb/1pQp1n1p/3P4/5p1P/3P2P1/r1q1R2K/8 w - - 0 1", 6, 0, INF - 5},
        // the side to move is mated or stalemated here: nothing is stored
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3, 7, 7 - INF},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, 7, 0},
    };
    for (const Case& c : cases) {
        position(c.fen);
        PLY = c.ply;
        EXPECT_EQ(search(c.depth, c.ply, 0, -INF, INF), c.score) << c.fen << " at ply " << c.ply;
        if (c.score <= 0) {
            EXPECT_EQ(entry_here(), nullptr) << c.fen;
        }
    }
}

TEST_F(AlphaBeta, RepetitionOfTheGameRecordIsADraw) {
    // White is a queen up: any non-zero result shows the search went on
    position("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    const uint64_t k = BOARD[KEY_WORD];
    // Black's last move: none, a king's step, or a pawn's (after which no earlier position can
    // recur, so the record is not read)
    const Move king_step = make_move(59, 60, 60, KING, KING, EMPTY, 0);
    const Move pawn_step = make_move(52, 44, 44, PAWN, PAWN, EMPTY, 0);
    struct Case {
        int earlier;  // where the same key stands in the record below ply 4, -1 for nowhere
        Move last;
        bool draw;
    };
    for (const Case c : {Case{-1, 0, false}, Case{0, 0, true}, Case{2, 0, true}, Case{1, 0, false}, Case{3, 0, false},
                         Case{2, king_step, true}, Case{2, pawn_step, false}}) {
        init_tt();
        std::memset(Hash_Stack, 0, sizeof Hash_Stack);
        if (c.earlier >= 0) Hash_Stack[c.earlier] = k;
        PLY = 4;
        NODECOUNT = 0;
        const int s = alphabeta(WHITE, 2, 4, c.last, -INF, INF, 1, 1);
        EXPECT_EQ(s == 0, c.draw) << "earlier at " << c.earlier << " after " << c.last;
        if (c.draw) {
            EXPECT_EQ(NODECOUNT, 0u);
        }
    }
}

TEST_F(AlphaBeta, TimeOutStopsAndRestoresThePosition) {
    position("r1b2rk1/pp1nqppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 0 1");
    const Snapshot before = snapshot();
    const uint64_t key = BOARD[KEY_WORD];
    time_start(0.05);
    alphabeta(WHITE, 60, 0, 0, -INF, INF, 1, 1);
    EXPECT_EQ(TIMEOUT, 1);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(BOARD[KEY_WORD], key);
}

TEST_F(AlphaBeta, AfterTimeOutNothingIsStored) {
    // with the flag already up, a hash-move cut-off still returns but stores nothing
    position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const Move a3 = move_parser("a2a3", BINDEX, WHITE);
    save_to_tt(BOARD[KEY_WORD], a3, 7, FLAG_EXACT, 0);
    TIMEOUT = 1;
    const int s = alphabeta(WHITE, 4, 0, 0, -100, -50, 1, 1);
    EXPECT_EQ(s, 0);
    const TTEntry* e = entry_here();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, 7);
    EXPECT_EQ(e->depth, 0);
    domove(BOARD, BINDEX, a3, WHITE, 1, 0);
    EXPECT_EQ(entry_here(), nullptr);
}

TEST_F(AlphaBeta, NodesAreCountedOnlyWhenAsked) {
    position("2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1");
    const int counted = search(3, 0, 0, -INF, INF, 1, 1);
    EXPECT_GT(NODECOUNT, 0u);
    EXPECT_EQ(search(3, 0, 0, -INF, INF, 1, 0), counted);
    EXPECT_EQ(NODECOUNT, 0u);
}

// Black's knight has just come to f6; both sides have everything.
constexpr const char* KNIGHTS_OUT = "rnbqkb1r/pppppppp/5n2/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 2 2";
const Move G8F6 = make_move(62, 45, 45, KNIGHT, KNIGHT, EMPTY, 15);

TEST_F(AlphaBeta, NullMoveConditions) {
    struct Case {
        const char* fen;
        Move last;
        int depth, alpha, beta, null_ok;
        bool tried;
        const char* why;
    };
    const Move F7F5 = make_move(53, 37, 37, PAWN, PAWN, EMPTY, 15);
    const Move F8B4 = make_move(61, 25, 25, BISHOP, BISHOP, EMPTY, 15);
    const Case cases[] = {
        {KNIGHTS_OUT, G8F6, 3, -500, -499, 1, true, "all conditions hold"},
        {KNIGHTS_OUT, 0, 3, -500, -499, 1, false, "right after a null move"},
        {KNIGHTS_OUT, G8F6, 3, -500, -499, 0, false, "null_ok off"},
        {KNIGHTS_OUT, G8F6, 3, -500, 500, 1, false, "PV node"},
        {KNIGHTS_OUT, G8F6, 2, -500, -499, 1, false, "depth 2"},
        {KNIGHTS_OUT, G8F6, 4, 28998, 28999, 1, true, "bounds at 28999"},
        {KNIGHTS_OUT, G8F6, 4, 28999, 29000, 1, false, "beta above 28999"},
        {"rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3", F8B4, 3, -500, -499, 1, false,
         "in check"},
        // the en passant right leaves the key with the turn
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", F7F5, 3, -500, -499, 1, true,
         "after a double push"},
    };
    for (const Case& c : cases) {
        position(c.fen);
        const uint64_t null_key = book_gen_key(BOARD, 1 - SOM, 0);
        const int s = search(c.depth, 2, c.last, c.alpha, c.beta, c.null_ok);
        EXPECT_EQ(load_from_tt(null_key) != nullptr, c.tried) << c.why;
        if (c.tried && c.alpha < 0) {
            // the verified fail-high is stored with no move
            const TTEntry* e = entry_here();
            ASSERT_NE(e, nullptr) << c.why;
            EXPECT_EQ(e->flag, FLAG_LOWER) << c.why;
            EXPECT_EQ(e->bestmove, 0u) << c.why;
            EXPECT_EQ(e->depth, c.depth) << c.why;
            EXPECT_EQ(e->score, s) << c.why;
        }
    }
}

// Black has two extra queens and White no capture: White stands far below any sane alpha.
constexpr const char* LOST = "qq2k3/8/8/8/8/8/8/4K3 w - - 0 1";

TEST_F(AlphaBeta, RazoringConditions) {
    position(LOST);
    const int st = static_score(WHITE, 0, 2);
    struct Case {
        int depth, alpha, beta;
        bool razored;
    };
    const Case cases[] = {
        {3, st + 1200, st + 1201, true},
        {1, st + 1200, st + 1201, true},
        {3, st + 1199, st + 1200, false},
        {4, st + 1200, st + 1201, false},
        {3, st + 1200, st + 1300, false},  // PV node
    };
    for (const Case& c : cases) {
        position(LOST);
        const int s = search(c.depth, 2, 0, c.alpha, c.beta);
        // a razored node answers with the quiescence value and stores nothing
        EXPECT_EQ(entry_here() == nullptr, c.razored) << c.depth << " " << c.alpha - st;
        if (c.razored) {
            EXPECT_EQ(s, st);
            EXPECT_EQ(NODECOUNT, 2u);
        }
    }
}

TEST_F(AlphaBeta, FutilityConditions) {
    struct Case {
        const char* fen;
        int depth0, margin;  // alpha = static score + margin, PV window so razoring is off
        bool all_pruned;
    };
    const Case cases[] = {
        {LOST, 1, 1201, true},
        {LOST, 1, 1200, false},
        {LOST, 2, 1201, false},
        {"4k2q/P6q/8/8/8/8/8/4K3 w - - 0 1", 1, 1201, false},  // a8=Q is searched
        {"4k2q/8/8/8/8/8/8/r3K3 w - - 0 1", 0, 1201, false},   // in check: extended, never pruned
    };
    for (const Case& c : cases) {
        position(c.fen);
        const int st = static_score(SOM, kingincheck(BOARD, SOM), 2);
        const int alpha = st + c.margin;
        const int s = search(c.depth0, 2, 0, alpha, alpha + 100);
        EXPECT_EQ(NODECOUNT == 1, c.all_pruned) << c.fen << " margin " << c.margin;
        if (c.all_pruned) {
            // pruned moves count as searched: alpha comes back and is stored as an upper bound
            EXPECT_EQ(s, alpha);
            const TTEntry* e = entry_here();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->flag, FLAG_UPPER);
            EXPECT_EQ(e->score, alpha);
        }
    }
}

TEST_F(AlphaBeta, ReductionConditions) {
    // Reductions apply from three plies below the root (PLY 0). The tree below the node is
    // reduced alike from plies 3 and 4, so only the node's own moves make the difference.
    // The windows fail low: at a fail-high the re-search would hide the reduced first search.
    struct Case {
        const char* fen;
        int depth, alpha, beta;
        bool reduced;
        const char* why;
    };
    const Case cases[] = {
        {KNIGHTS_OUT, 3, 40, 41, true, "depth 3"},
        {KNIGHTS_OUT, 4, 40, 41, true, "depth 4"},
        {KNIGHTS_OUT, 5, 40, 41, false, "depth 5"},
        {KNIGHTS_OUT, 4, 40, 100, false, "PV node"},
        {KNIGHTS_OUT, 4, 28998, 28999, true, "alpha at 28998"},
        {KNIGHTS_OUT, 4, 29000, 29001, false, "alpha above 28999"},
        {"4k3/8/3p4/8/8/8/4P3/4K3 w - - 0 1", 4, 200, 201, false, "two men each"},
        {"4k3/8/3p4/8/8/8/3PP3/4K3 w - - 0 1", 4, 200, 201, true, "three men against two"},
    };
    for (const Case& c : cases) {
        position(c.fen);
        auto nodes_at = [&](int ply) {
            search(c.depth, ply, 0, c.alpha, c.beta);
            return NODECOUNT;
        };
        const uint64_t at2 = nodes_at(2), at3 = nodes_at(3), at4 = nodes_at(4);
        EXPECT_EQ(at3, at4) << c.why;
        EXPECT_EQ(at2 != at3, c.reduced) << c.why << ": " << at2 << " " << at3;
    }
}

TEST_F(AlphaBeta, CutOffsUpdateKillersOnlyForQuietMoves) {
    // White is far ahead, so the first move searched beats the null window with a positive score
    constexpr const char* QUIET = "4k3/8/8/8/8/8/4P3/R2QK3 w - - 0 1";
    constexpr const char* KNIGHT_EN_PRISE = "4k3/8/8/8/3n4/8/2N1P3/R2QK3 w - - 0 1";
    struct Row {
        const char* fen;
        const char* hash_move;  // planted as a shallow lower bound, nullptr for none
        bool quiet_cut;
    };
    const Row rows[] = {
        {QUIET, "a1a2", true},
        {KNIGHT_EN_PRISE, "c2d4", false},
        {KNIGHT_EN_PRISE, nullptr, false},
        {QUIET, nullptr, true},
    };
    for (const Row& r : rows) {
        position(r.fen);
        init_tt();
        std::memset(Hash_Stack, 0, sizeof Hash_Stack);
        Move hm = 0;
        if (r.hash_move) {
            hm = move_parser(r.hash_move, BINDEX, WHITE);
            save_to_tt(BOARD[KEY_WORD], hm, 0, FLAG_LOWER, 0);
        }
        NODECOUNT = 0;
        const int s = alphabeta(WHITE, 1, 5, 0, -1001, -1000, 1, 1);
        const TTEntry* e = entry_here();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->flag, FLAG_LOWER);
        if (hm) {
            EXPECT_EQ(e->bestmove, move_id(hm));
        }
        if (r.quiet_cut) {
            EXPECT_EQ(move_id(Killers[5][0]), e->bestmove) << r.fen;
            EXPECT_EQ(move_score(Killers[5][0]), s);
            EXPECT_EQ(CounterMoves[0][0], e->bestmove);
        } else {
            EXPECT_EQ(Killers[5][0], 0u) << r.fen;
            EXPECT_EQ(CounterMoves[0][0], 0u);
        }
    }
}

}  // namespace
