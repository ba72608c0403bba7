// SPDX-License-Identifier: GPL-3.0-or-later
// Transposition table: sizing, the store rule under a time-out, and the probe rule as the
// search applies it.
#include "frontend/game/notation.h"
#include "search/alphabeta.h"
#include "search/search_fixture.h"

#include <algorithm>
#include <vector>

namespace {

TEST(TranspositionTable, EntriesForBudget) {
    struct Case {
        int64_t mb, entries;
    };
    const Case cases[] = {
        {1, 32768},           {64, 2097152},         {100, 2097152},     {2047, 33554432},
        {4096, 134217728},    {0, 32768},            {-7, 32768},        {65536, 2147483648LL},
        {1000000, 2147483648LL},
    };
    for (const Case& c : cases) EXPECT_EQ(tt_entries_for(c.mb), c.entries) << c.mb << " MB";
}

using TTProbe = SearchTest;

TEST_F(TTProbe, InitSizesAndEmptiesTheTable) {
    max_mem_mb = 1;
    save_to_tt(0x1234, 77, 5, FLAG_EXACT, 3);
    init_tt();
    EXPECT_EQ(core, 32768);
    EXPECT_EQ(load_from_tt(0x1234), nullptr);
    for (int64_t i = 0; i < core; i++) {
        const TTEntry e = tt_slot_entry(i);
        ASSERT_EQ(e.hash, 0u);
        ASSERT_EQ(e.flag, FLAG_UPPER);
        ASSERT_EQ(e.depth, 0);
    }
}

TEST_F(TTProbe, NothingIsStoredWhileTimedOut) {
    const uint64_t key = 0xABCDEF0123456789ULL;
    save_to_tt(key, 0x3FFFFFFFFULL, -12, FLAG_LOWER, 300);
    const TTEntry* e = load_from_tt(key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->bestmove, 0x3FFFFFFFu);  // castle rights and score are not kept
    EXPECT_EQ(e->depth, int8_t(300 & 0xFF));
    TIMEOUT = 1;
    save_to_tt(key, 5, 99, FLAG_EXACT, 7);
    save_to_tt(key + 1, 5, 99, FLAG_EXACT, 7);
    TIMEOUT = 0;
    e = load_from_tt(key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, -12);
    EXPECT_EQ(e->flag, FLAG_LOWER);
    EXPECT_EQ(load_from_tt(key + 1), nullptr);
}

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One search of the start position at depth 1 with a planted entry; returns the score.
int probe_with(const char* move, int score, int flag, int depth, int alpha, int beta) {
    const uint64_t k = BOARD[KEY_WORD];
    save_to_tt(k, move ? move_parser(move, BINDEX, WHITE) : 0, score, flag, depth);
    return alphabeta(WHITE, 1, 0, 0, int16_t(alpha), int16_t(beta), 1, 1);
}

TEST_F(TTProbe, ExactEntryInWindowIsReturned) {
    position(START);
    EXPECT_EQ(probe_with("e2e4", 123, FLAG_EXACT, 1, -100, 200), 123);
    EXPECT_EQ(NODECOUNT, 1u);  // no move was searched
    // too shallow: the search runs and replaces it
    position(START);
    EXPECT_NE(probe_with("e2e4", 123, FLAG_EXACT, 0, -100, 200), 123);
    EXPECT_GT(NODECOUNT, 1u);
}

TEST_F(TTProbe, UpperBoundLowersBetaButGivesNoMove) {
    position(START);
    const int s = probe_with("a2a3", -50, FLAG_UPPER, 10, -100, 200);
    const TTEntry* e = load_from_tt(BOARD[KEY_WORD]);
    ASSERT_NE(e, nullptr);
    // the lowered beta made the first good move cut off; a2a3 was not tried first
    EXPECT_GE(s, -50);
    EXPECT_EQ(e->flag, FLAG_LOWER);
    EXPECT_NE(e->bestmove, move_id(move_parser("a2a3", BINDEX, WHITE)));
}

TEST_F(TTProbe, ShallowLowerBoundGivesOnlyItsMove) {
    position(START);
    // a null window every move beats: the first move searched cuts off and is stored
    const int s = probe_with("a2a3", 5000, FLAG_LOWER, 0, -1001, -1000);
    EXPECT_LT(s, 5000);
    const TTEntry* e = load_from_tt(BOARD[KEY_WORD]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flag, FLAG_LOWER);
    EXPECT_EQ(e->bestmove, move_id(move_parser("a2a3", BINDEX, WHITE)));
}

TEST_F(TTProbe, FreshEntryMatchesKeyZeroHarmlessly) {
    // a position keyed 0 finds the empty slot 0; the search must be the same as with its own key
    position(START);
    const int with_key = alphabeta(WHITE, 3, 0, 0, -INF, INF, 1, 1);
    const uint64_t nodes = NODECOUNT;
    position(START);
    BOARD[KEY_WORD] = 0;
    Hash_Stack[0] = 0;
    ASSERT_NE(load_from_tt(0), nullptr);
    EXPECT_EQ(alphabeta(WHITE, 3, 0, 0, -INF, INF, 1, 1), with_key);
    EXPECT_EQ(NODECOUNT, nodes);
}

// Keys of one slot: the table's index bits equal, the rest different.
constexpr uint64_t slot_key(uint64_t tag) { return tag << 40 | 0x15; }

TEST_F(TTProbe, OneEntryASlotIsAlwaysReplaced) {
    save_to_tt(slot_key(1), 0, 10, FLAG_EXACT, 12);
    save_to_tt(slot_key(2), 0, 20, FLAG_EXACT, 1);
    EXPECT_EQ(load_from_tt(slot_key(1)), nullptr);
    ASSERT_NE(load_from_tt(slot_key(2)), nullptr);
}

TEST_F(TTProbe, TwoEntriesASlotKeepTheDeepResult) {
    tt_use_two_entries(true);
    const auto depth_of = [](uint64_t tag) {
        const TTEntry* e = load_from_tt(slot_key(tag));
        return e ? int(e->depth) : -1;
    };
    save_to_tt(slot_key(1), 0, 10, FLAG_EXACT, 12);
    save_to_tt(slot_key(2), 0, 20, FLAG_EXACT, 3);  // shallower: beside it
    EXPECT_EQ(depth_of(1), 12);
    EXPECT_EQ(depth_of(2), 3);
    save_to_tt(slot_key(3), 0, 30, FLAG_EXACT, 2);  // replaces the shallow one only
    EXPECT_EQ(depth_of(1), 12);
    EXPECT_EQ(depth_of(2), -1);
    EXPECT_EQ(depth_of(3), 2);
    save_to_tt(slot_key(4), 0, 40, FLAG_EXACT, 12);  // as deep: takes over, the old one moves beside
    EXPECT_EQ(depth_of(4), 12);
    EXPECT_EQ(depth_of(1), 12);
    EXPECT_EQ(depth_of(3), -1);
    save_to_tt(slot_key(4), 0, 41, FLAG_UPPER, 5);  // its own position: replaced in place
    EXPECT_EQ(depth_of(4), 5);
    EXPECT_EQ(depth_of(1), 12);
    tt_new_search();  // a later search's result replaces a deep one of an earlier search
    save_to_tt(slot_key(5), 0, 50, FLAG_EXACT, 1);
    EXPECT_EQ(depth_of(5), 1);
    EXPECT_EQ(depth_of(4), 5);
    EXPECT_EQ(depth_of(1), -1);
    tt_use_two_entries(false);
}

// Emptying spread over threads: every share, its edges included, and both entries of a slot;
// a second fill and emptying after the first (the table skips a clear only while nothing was
// stored since the last); a resize in between.
TEST_F(TTProbe, EmptiedWhateverTheThreadsItIsSpreadOver) {
    struct Case {
        int mb, workers;
    };
    const Case cases[] = {{1, 4}, {64, 1}, {64, 3}, {128, 4}, {128, 7}, {64, 64}};
    tt_use_two_entries(true);
    for (const Case& c : cases) {
        max_mem_mb = c.mb;
        init_tt(c.workers);
        std::vector<int64_t> slots = {0, core - 1};
        for (int w = 1; w < c.workers; w++)
            for (int64_t d : {-1, 0, 1}) slots.push_back(std::clamp<int64_t>(core * w / c.workers + d, 0, core - 1));
        const auto key = [](int64_t slot, uint64_t tag) { return tag << 40 | uint64_t(slot); };
        for (int round = 0; round < 2; round++) {
            for (int64_t slot : slots) {
                save_to_tt(key(slot, 1), 0, 10, FLAG_EXACT, 12);
                save_to_tt(key(slot, 2), 0, 20, FLAG_EXACT, 3);  // beside the first
                ASSERT_NE(load_from_tt(key(slot, 2)), nullptr);
            }
            init_tt(c.workers);
            for (int64_t slot : slots) {
                EXPECT_EQ(load_from_tt(key(slot, 1)), nullptr) << c.mb << " MB, " << c.workers << " threads, slot " << slot;
                EXPECT_EQ(load_from_tt(key(slot, 2)), nullptr) << c.mb << " MB, " << c.workers << " threads, slot " << slot;
            }
        }
        int64_t filled = 0;
        for (int64_t i = 0; i < core; i++) filled += tt_slot_entry(i).hash != 0 || tt_slot_entry(i).flag != FLAG_UPPER;
        EXPECT_EQ(filled, 0) << c.mb << " MB, " << c.workers << " threads";
    }
    tt_use_two_entries(false);
}

}  // namespace
