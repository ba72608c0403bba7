// SPDX-License-Identifier: GPL-3.0-or-later
// The move picker: the stages in their order, the killers' and the counter move's places, the
// table's move given once, deferred moves last, and a stop; killer replacement and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/castling.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "frontend/game/notation.h"
#include "search/killers.h"
#include "search/movepick.h"
#include "support/engine.h"
#include "support/move_word.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

Move parsed(const char* text) { return move_id(move_parser(text, BINDEX, SOM)); }

struct Given {
    std::string text;
    MovePicker::Stage stage;
    int score;
};

// Every move the picker gives, with its stage.
std::vector<Given> all_given(MovePicker& pick) {
    std::vector<Given> given;
    while (const Move m = pick.next()) given.push_back({move_word(m), pick.stage(), move_score(m)});
    return given;
}

std::string texts(const std::vector<Given>& given, std::initializer_list<MovePicker::Stage> stages) {
    std::string s;
    for (const Given& g : given)
        for (MovePicker::Stage st : stages)
            if (g.stage == st) s += (s.empty() ? "" : " ") + g.text;
    return s;
}

using Stage = MovePicker::Stage;

}  // namespace

// The killers of the ply and the counter move of the last move go first, in that order and
// with their scores, then the rest of the quiet list past them: the exact order the search has
// always taken, ties included. The killers are those a search would leave: the plain list's
// last, its middle, and the one before its last as the counter move.
TEST(MovePicker, KillersThenTheQuietList) {
    init_engine_for_tests();
    const Move e7e5 = make_move(52, 36, 36, PAWN, PAWN, EMPTY, 15);
    const struct {
        const char* fen;
        const char* expected;
    } cases[] = {
        {START, "b2b3 d2d3 h2h3 g1f3 b1c3 d2d4 e2e4 g1h3 b1a3 b2b4 g2g4 f2f3 e2e3 c2c3 f2f4 h2h4 c2c4 a2a4 g2g3 a2a3"},
        {KIWIPETE,
         "c3b1 h1g1 c3a4 e1c1 e1g1 d5d6 a1d1 e2c4 e2d3 d2e3 d2f4 g2g4 h1f1 a1c1 e2b5 d2g5 a2a4 g2g3 a2a3 b2b3 e1f1 "
         "e1d1 a1b1 f3f5 f3f4 f3e3 f3d3 e5c6 e2d1 f3g4 d2c1 c3b5 e5d3 e5c4 e2f1 f3g3 d2h6 f3h5 e5g4 c3d1"},
    };
    for (const auto& c : cases) {
        set_position(c.fen);
        clear_killers_and_counters();
        Move list[MAX_MOVES];
        const int n = genmoves_quiet(BOARD, BINDEX, list, SOM);
        ASSERT_GE(n, 3);
        Killers[3][0] = with_score(list[n - 1], 10);
        Killers[3][1] = with_score(list[n / 2], 5);
        CounterMoves[sq_from(e7e5)][sq_to(e7e5)] = move_id(list[n - 2]);
        MovePicker pick(SOM, e7e5, 3, 0);
        const std::vector<Given> given = all_given(pick);
        EXPECT_EQ(texts(given, {Stage::KILLERS, Stage::QUIETS}), c.expected) << c.fen;
        ASSERT_GE(given.size(), 3u);
        EXPECT_FALSE(pick.interrupted());
    }
    clear_killers_and_counters();
}

TEST(MovePicker, KillerScoresAndPlaces) {
    init_engine_for_tests();
    clear_killers_and_counters();
    const int ply = 7;
    const Move prev = make_move(52, 36, 36, PAWN, PAWN, EMPTY, 15);  // e7e5, say
    struct Case {
        const char* fen;
        const char* killer1;
        const char* killer2;
        const char* counter;  // nullptr: none
        const char* first;    // the killer stage
        std::vector<int> scores;
    };
    for (const Case& c : {
             Case{START, "g1f3", "b1c3", "e2e4", "g1f3 b1c3 e2e4", {32000, 31999, 31998}},
             // a move named twice goes at its first place only
             Case{START, "g1f3", "g1f3", "g1f3", "g1f3", {32000}},
             Case{START, "g1f3", "b1c3", "b1c3", "g1f3 b1c3", {32000, 31999}},
             // a killer the position does not allow is passed over
             Case{START, "e2e5", "b1c3", "d2d4", "b1c3 d2d4", {31999, 31998}},
             // castling keeps its own place and score
             Case{"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1c1", nullptr, "", {}},
         }) {
        set_position(c.fen);
        Killers[ply][0] = with_score(parsed(c.killer1), 50);
        Killers[ply][1] = with_score(parsed(c.killer2), 40);
        CounterMoves[sq_from(prev)][sq_to(prev)] = c.counter ? parsed(c.counter) : 0;
        MovePicker pick(SOM, prev, ply, 0);
        const std::vector<Given> given = all_given(pick);
        EXPECT_EQ(texts(given, {Stage::KILLERS}), c.first) << c.fen << " " << c.killer1;
        std::vector<int> scores;
        for (const Given& g : given)
            if (g.stage == Stage::KILLERS) scores.push_back(g.score);
        EXPECT_EQ(scores, c.scores) << c.killer1;
        // every quiet move once in all
        Move list[MAX_MOVES];
        EXPECT_EQ(given.size(), size_t(genmoves_quiet(BOARD, BINDEX, list, SOM))) << c.fen;
        for (const Given& g : given) {
            if (g.text == "e1g1" || g.text == "e1c1") { EXPECT_EQ(g.score, CASTLE_SCORE); }
        }
    }
    // the killers of another ply are not this node's
    set_position(START);
    Killers[ply][0] = with_score(parsed("g1f3"), 50);
    MovePicker other(SOM, 0, ply + 1, 0);
    EXPECT_EQ(texts(all_given(other), {Stage::KILLERS}), "");
    clear_killers_and_counters();
}

// Under the full rules (Chess960) the quiet list holds underpromotions: one that is a killer is
// given first and once, and no other quiet move is passed over for it.
TEST(MovePicker, AnUnderpromotionKillerOnce) {
    init_engine_for_tests();
    clear_killers_and_counters();
    set_position("8/4P3/8/8/8/8/8/k6K w - - 0 1");  // (setting up lays out standard castling)
    const FullRulesScope full;
    Killers[2][0] = with_score(parsed("e7e8n"), 30);
    Killers[2][1] = with_score(parsed("h1g1"), 20);
    MovePicker pick(SOM, 0, 2, 0);
    const std::vector<Given> given = all_given(pick);
    EXPECT_EQ(texts(given, {Stage::KILLERS}), "e7e8n h1g1");
    std::vector<std::string> seen;
    for (const Given& g : given) seen.push_back(g.text);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"e7e8b", "e7e8n", "e7e8q", "e7e8r", "h1g1", "h1g2", "h1h2"}));
    clear_killers_and_counters();
}

// The table's move first, as it was given with the position's castle rights, and never again;
// then the captures in the capture search's order.
TEST(MovePicker, HashMoveFirstThenCaptures) {
    init_engine_for_tests();
    clear_killers_and_counters();
    set_position(KIWIPETE);
    const std::string captures = "e2a6 f3f6 g2h3 d5e6 e5g6 e5d7 e5f7 f3h3";
    {
        MovePicker pick(SOM, 0, 0, 0);
        EXPECT_EQ(texts(all_given(pick), {Stage::CAPTURES}), captures);
    }
    for (const char* hash : {"f3f6", "d5d6", "e1g1", "a1a8"}) {  // a capture, a quiet move, castling, impossible
        const Move id = parsed(hash);
        MovePicker pick(SOM, 0, 0, with_score(id, 123));
        const Move first = pick.next();
        EXPECT_EQ(pick.stage(), Stage::HASH);
        EXPECT_EQ(first, with_rights(id, int(BOARD[CASTLE_WORD]))) << hash;
        const std::vector<Given> rest = all_given(pick);
        for (const Given& g : rest) EXPECT_NE(g.text, hash);
        Move list[MAX_MOVES];
        const size_t all = size_t(genmoves_attacks(list, SOM, 0) + genmoves_quiet(BOARD, BINDEX, list, SOM));
        EXPECT_EQ(rest.size(), std::string(hash) == "a1a8" ? all : all - 1) << hash;
    }
    // the capture search's picker gives the sorted capture list, short or long
    for (const char* fen : {KIWIPETE, "1q1r1rk1/PPPPPPPP/8/2nbbn2/2NBBN2/8/pppppppp/1Q1R1RK1 w - - 0 1"}) {
        set_position(fen);
        Move list[MAX_MOVES];
        const int n = genmoves_attacks(list, SOM, 0);
        CapturePicker pick(SOM, 0);
        EXPECT_EQ(pick.size(), n);
        for (int i = 0; i < n; i++) EXPECT_EQ(pick.next(), list[i]) << fen << " " << i;
        EXPECT_EQ(pick.next(), 0u);
    }
}

// Moves put back come last, in the order they were put back; a stop ends the list at once.
TEST(MovePicker, DeferredLastAndStop) {
    init_engine_for_tests();
    clear_killers_and_counters();
    set_position(KIWIPETE);
    {
        MovePicker pick(SOM, 0, 0, 0);
        std::vector<std::string> seen, deferred;
        while (const Move m = pick.next()) {
            const std::string t = move_word(m);
            if (pick.stage() != Stage::DEFERRED && (t == "f3f6" || t == "a2a3" || t == "e5g6")) {
                ASSERT_TRUE(pick.defer(m));
                continue;
            }
            (pick.stage() == Stage::DEFERRED ? deferred : seen).push_back(t);
        }
        EXPECT_EQ(deferred, (std::vector<std::string>{"f3f6", "e5g6", "a2a3"}));
        EXPECT_EQ(seen.size(), 48u - 3u);
    }
    {
        MovePicker pick(SOM, 0, 0, 0);
        for (int i = 0; i < DEFER_ROOM; i++) EXPECT_TRUE(pick.defer(parsed("a2a3")));
        EXPECT_FALSE(pick.defer(parsed("a2a3")));
    }
    // the table's move is given under a stop too (the node always tries it), nothing after it
    const Move hash = parsed("d5d6");
    MovePicker pick(SOM, 0, 0, hash);
    TIMEOUT = 1;
    EXPECT_EQ(move_id(pick.next()), hash);
    EXPECT_EQ(pick.next(), 0u);
    EXPECT_TRUE(pick.interrupted());
    EXPECT_EQ(pick.next(), 0u);
    TIMEOUT = 0;
    MovePicker running(SOM, 0, 0, 0);
    EXPECT_NE(running.next(), 0u);
    EXPECT_FALSE(running.interrupted());
}

// One ply's two slots through a sequence of cut-offs: (move, score) -> slots afterwards.
TEST(Killers, Replacement) {
    clear_killers_and_counters();
    const int ply = 3;
    // castle-rights bits and a stale score in the given word must not leak into the slot
    const Move a = with_score(make_move(6, 21, 21, KNIGHT, KNIGHT, EMPTY, 15), 77);
    const Move b = make_move(1, 18, 18, KNIGHT, KNIGHT, EMPTY, 15);
    const Move c = make_move(12, 28, 28, PAWN, PAWN, EMPTY, 9);
    struct Step {
        Move move;
        int score;
        Move slot0, slot1;
    };
    const Move A1 = with_score(a, 1), B1 = with_score(b, 1), C5 = with_score(c, 5), C7 = with_score(c, 7),
               C3 = with_score(c, 3);
    for (const Step& s : {
             Step{a, 0, 0, 0},     // the empty slot's 0 is not less than 0
             Step{a, -5, 0, 0},
             Step{a, 1, A1, 0},
             Step{b, 0, A1, 0},
             Step{b, 1, A1, B1},   // not above slot 0, above slot 1
             Step{c, 5, C5, B1},   // slot 0 replaced, slot 1 keeps its move, a is lost
             Step{c, 7, C7, B1},   // the same move again: only its score rises
             Step{c, 3, C7, C3},   // and it can fill slot 1 as well
         }) {
        save_killer(s.move, s.score, ply);
        EXPECT_EQ(Killers[ply][0], s.slot0) << s.score;
        EXPECT_EQ(Killers[ply][1], s.slot1) << s.score;
    }
    EXPECT_EQ(Killers[ply][0] >> SCORE_SHIFT, 7u);
    clear_killers_and_counters();
}

TEST(Killers, ClearingKeepsPliesFromOneHundred) {
    Killers[99][0] = Killers[99][1] = 5;
    Killers[100][0] = 6;
    CounterMoves[63][0] = 7;
    clear_killers_and_counters();
    EXPECT_EQ(Killers[99][0] | Killers[99][1] | CounterMoves[63][0], 0u);
    EXPECT_EQ(Killers[100][0], 6u);
    Killers[100][0] = 0;
}

