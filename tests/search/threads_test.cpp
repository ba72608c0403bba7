// SPDX-License-Identifier: GPL-3.0-or-later
// The search's fingerprint with one thread, the threaded search's answers and budget, and the
// shared table's protection against entries mixed from two stores.
#include <chrono>
#include <string>
#include <vector>

#include "search/limits.h"
#include "search/search_fixture.h"
#include "search/search_state.h"
#include "search/threads.h"

namespace {

class Threads : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        limits.own_book = false;
    }
    void TearDown() override {
        set_search_threads(1);
        SearchTest::TearDown();
    }
};

// quill_bench's depth-8 search of these test positions, each with an empty 64 MB table: a
// change meant only to make the search faster keeps every move and every node count.
TEST_F(Threads, OneThreadKeepsTheBenchmarkFingerprint) {
    struct Case {
        const char* fen;
        const char* move;
        uint64_t nodes;
    };
    const Case cases[] = {
        {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -", "g3g6", 13799},
        {"8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - -", "c4c3", 24364},
        {"r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - -", "h6h7", 936},
        {"5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - -", "c6c4", 629},
        {"7k/p7/1R5K/6r1/6p1/6P1/8/8 w - -", "b6b7", 10741},
        {"r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - -", "e7f7", 30220},
        {"3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - -", "d6h2", 24972},
        {"4k1r1/2p3r1/1pR1p3/3pP2p/3P2qP/P4N2/1PQ4P/5R1K b - -", "g4f3", 1155},
        {"1R6/1brk2p1/4p2p/p1P1Pp2/P7/6P1/1P4P1/2R3K1 w - -", "b8b7", 18569},
    };
    max_mem_mb = DEFAULT_MAX_MEM_MB;
    for (const Case& c : cases) {
        position(c.fen);
        const Move m = quiet_rootsearch(8);
        EXPECT_EQ(move_text(m), c.move) << c.fen;
        EXPECT_EQ(NODECOUNT, c.nodes) << c.fen;
    }
}

TEST_F(Threads, EveryThreadCountAnswersWithALegalMoveWithinItsBudget) {
    const char* const fens[] = {
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (int threads = 2; threads <= 8; threads++) {
        set_search_threads(threads);
        ASSERT_EQ(search_threads(), threads);
        for (const char* fen : fens) {
            position(fen);
            set_budget(0.15);
            const auto t0 = std::chrono::steady_clock::now();
            const Move m = quiet_rootsearch(MAX_PLY);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            EXPECT_TRUE(is_legal_here(m)) << threads << " threads, " << fen;
            EXPECT_LT(seconds, 0.15 + 0.25) << threads << " threads, " << fen;
            EXPECT_GT(NODECOUNT, 0u);
        }
    }
}

// The helpers of a search end after its answer and are joined by the next search: nothing of
// theirs (their nodes, a deeper iteration they finished) may reach it. A budget too short for
// the helpers leaves them asleep; its first iteration takes a few hundred nodes at most.
TEST_F(Threads, ASearchAfterAThreadedOneHasOnlyItsOwnNodesAndDepth) {
    set_search_threads(6);
    position("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1");
    set_budget(UNLIMITED_BUDGET);
    const RootRun threaded = run_root(10);
    EXPECT_EQ(threaded.result.depth, 10);
    EXPECT_GT(threaded.result.nodes, 10000u);
    for (double budget : {0.02, 1.0}) {
        set_budget(budget);
        const RootRun after = run_root(1);
        EXPECT_EQ(after.result.depth, 1) << budget << " s";
        EXPECT_TRUE(is_legal_here(after.move)) << budget << " s";
        EXPECT_LT(after.result.nodes, 1000u) << budget << " s";
    }
}

TEST_F(Threads, FixedDepthSearchesAgreeOnTheForcedMove) {
    // a mate in two: every thread count finds the same first move
    for (int threads : {1, 3, 4}) {
        set_search_threads(threads);
        position("r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - -");
        EXPECT_EQ(move_text(quiet_rootsearch(8)), "h6h7") << threads << " threads";
    }
}

TEST_F(Threads, HelpersTakeTheNextIterationNoThreadSearches) {
    struct Case {
        int threads;
        std::vector<int> others;  // iterations other threads search, the main thread's last
        int deepest_finished, completed, depth_limit, next;
    };
    const Case cases[] = {
        {4, {6, 7, 6}, 5, 5, 20, 7},     // two to an iteration: the one with room
        {4, {7, 6}, 5, 5, 20, 6},
        {4, {6}, 6, 6, 20, 8},           // the main thread's iteration is done: it goes to 7 next
        {4, {13, 14, 12}, 12, 12, 14, 14},  // nothing free below the limit: the last one
        {4, {14}, 14, 14, 14, 15},       // the limit is finished: none
        {8, {6, 7, 6, 7, 6, 6}, 5, 5, 20, 7},  // eight threads: four to an iteration
        {8, {7, 6}, 5, 5, 20, 6},
        {2, {6}, 5, 5, 20, 7},           // two threads: one to an iteration
    };
    for (const Case& c : cases) {
        set_search_threads(c.threads);
        for (int i : c.others) enter_iteration(i);
        DEEPEST_FINISHED.store(c.deepest_finished);
        EXPECT_EQ(helper_next_iteration(c.completed, c.depth_limit), c.next)
            << c.threads << " threads, deepest finished " << c.deepest_finished;
        for (int i : c.others) leave_iteration(i);
        DEEPEST_FINISHED.store(0);
    }
}

TEST_F(Threads, PoolShrinksAndGrowsBetweenSearches) {
    for (int threads : {4, 1, 8, 2, 256, 300, 0}) {
        set_search_threads(threads);
        EXPECT_EQ(search_threads(), threads < 1 ? 1 : threads > 256 ? 256 : threads);
    }
    // every size reached by growing or by shrinking searches
    for (int threads : {3, 6, 2, 5, 4}) {
        set_search_threads(threads);
        position("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
        EXPECT_TRUE(is_legal_here(quiet_rootsearch(7))) << threads << " threads";
    }
}

TEST_F(Threads, AnEntryMixedFromTwoStoresIsNotFound) {
    const uint64_t a = 0x1111000000000005ULL, b = 0x2222000000000005ULL;  // the same slot
    save_to_tt(a, 0x1234, 50, FLAG_EXACT, 9);
    const TTSlot first = TT[a & uint64_t(core - 1)];
    save_to_tt(b, 0x5678, -20, FLAG_LOWER, 3);
    TTSlot& slot = TT[b & uint64_t(core - 1)];
    ASSERT_NE(load_from_tt(b), nullptr);
    // the check word of one store with the data word of the other, as a torn read would see it
    slot.deep.check = first.deep.check;
    EXPECT_EQ(load_from_tt(a), nullptr);
    EXPECT_EQ(load_from_tt(b), nullptr);
    slot = first;
    const TTEntry* e = load_from_tt(a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bestmove, 0x1234u);
    EXPECT_EQ(e->score, 50);
    EXPECT_EQ(e->flag, FLAG_EXACT);
    EXPECT_EQ(e->depth, 9);
}

}  // namespace
