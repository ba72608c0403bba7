// SPDX-License-Identifier: GPL-3.0-or-later
// Weakened play: the choice among root lines, the levels' parameters, and the mate-in-one guard
// in the search itself.
#include <set>
#include <string>
#include <vector>

#include "frontend/game/notation.h"
#include "search/search_fixture.h"
#include "search/strength.h"

namespace {

StrengthParams params(int lines, int margin, int noise) {
    StrengthParams p = strength_params(STRENGTH_MIN_ELO);
    p.lines = lines, p.margin = margin, p.noise = noise;
    return p;
}

constexpr int MATE_FOR_US = INF - 5;

TEST(StrengthChoice, PicksOnlyAllowedLinesAndEachOfThem) {
    struct Case {
        const char* what;
        std::vector<StrengthLine> lines;
        StrengthParams p;
        std::set<int> allowed;  // every one of them is chosen in some of the draws
    };
    const Case cases[] = {
        {"no margin: the best, even against an equal score", {{1, 50, true}, {2, 50, true}}, params(4, 0, 0), {0}},
        {"within the margin", {{1, 50, true}, {2, 30, true}, {3, -100, true}}, params(4, 100, 60), {0, 1}},
        {"a bound is no choice", {{1, 50, true}, {2, 45, false}, {3, 30, true}}, params(4, 100, 60), {0, 2}},
        {"no more than the level's lines", {{1, 50, true}, {2, 45, true}, {3, 40, true}, {4, 35, true}},
         params(2, 100, 60), {0, 1}},
        {"an unsafe best is passed over", {{1, 50, true, false}, {2, 0, true}, {3, -500, true}},
         params(4, 100, 60), {1}},
        {"the first safe line, however poor", {{1, 50, true, false}, {2, 40, true, false}, {3, -500, true}},
         params(4, 100, 60), {2}},
        {"no line safe: the first", {{1, 50, true, false}, {2, 40, true, false}}, params(4, 100, 60), {0}},
        {"a mate is not traded for a large edge", {{1, MATE_FOR_US, true}, {2, 900, true}},
         params(4, 400, 200), {0}},
        {"between mates, the error decides", {{1, 5 - INF, true}, {2, 7 - INF, true}}, params(4, 100, 60), {0, 1}},
    };
    for (const Case& c : cases) {
        std::set<int> chosen;
        uint64_t rng = 12345;
        for (int draw = 0; draw < 400; draw++)
            chosen.insert(choose_line(c.lines.data(), int(c.lines.size()), c.p, rng));
        EXPECT_EQ(chosen, c.allowed) << c.what;
    }
}

TEST(StrengthChoice, LowerLevelsStrayFurtherAndMoreOften) {
    std::vector<StrengthLine> lines;
    for (int i = 0; i < STRENGTH_MAX_LINES; i++) lines.push_back({Move(i + 1), 100 - 40 * i, true});
    double last_loss = -1;
    for (const int elo : {STRENGTH_MAX_ELO - 100, 1500, 1100, STRENGTH_MIN_ELO}) {
        const StrengthParams p = strength_params(elo);
        uint64_t rng = 99;
        double loss = 0;
        for (int draw = 0; draw < 2000; draw++)
            loss += lines[0].score - lines[choose_line(lines.data(), int(lines.size()), p, rng)].score;
        EXPECT_GT(loss, last_loss) << elo;
        last_loss = loss;
    }
    EXPECT_GT(last_loss, 0);
}

TEST(StrengthLevels, ParametersMoveOneWayWithTheLevel) {
    StrengthParams last = strength_params(STRENGTH_MIN_ELO);
    EXPECT_FALSE(last.avoid_mate_in_one);
    for (int elo = STRENGTH_MIN_ELO + 1; elo <= STRENGTH_MAX_ELO; elo++) {
        const StrengthParams p = strength_params(elo);
        EXPECT_LE(p.lines, last.lines) << elo;
        EXPECT_GE(p.lines, 1) << elo;
        EXPECT_LE(p.margin, last.margin) << elo;
        EXPECT_LE(p.noise, last.noise) << elo;
        EXPECT_LE(p.miss_percent, last.miss_percent) << elo;
        EXPECT_GE(p.time_share, last.time_share) << elo;
        EXPECT_GT(p.time_share, 0) << elo;
        EXPECT_GE(p.horizon_tenths, last.horizon_tenths) << elo;
        EXPECT_GE(p.horizon_tenths, 10) << elo;
        EXPECT_EQ(p.avoid_mate_in_one, elo > STRENGTH_MATE_SAFE_ABOVE) << elo;
        last = p;
    }
    // outside the range a level is the nearest end of it
    EXPECT_EQ(strength_params(100).margin, strength_params(STRENGTH_MIN_ELO).margin);
    EXPECT_EQ(strength_params(9999).margin, strength_params(STRENGTH_MAX_ELO).margin);
}

class StrengthSearch : public SearchTest {
protected:
    // The test's searches play at the level elo from now on.
    void play_at(int elo) { limits.strength_elo = elo; }
};

// The rook takes a knight on a7 and leaves the back rank to ...Rd1 mate; one ply of search
// does not see it and rates the capture best by a knight.
constexpr const char* BACK_RANK = "3r2k1/n4ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";

TEST_F(StrengthSearch, MateInOneIsSeenForEitherSide) {
    struct Case {
        const char* fen;
        const char* move;
        bool mate;
    };
    const Case cases[] = {
        {BACK_RANK, "a1a7", true},
        {BACK_RANK, "h2h3", false},  // a flight square
        {BACK_RANK, "a1d1", true},   // the exchange on d1 ends in mate
        {BACK_RANK, "a1e1", false},  // the rook guards the rank
        {"r5k1/5ppp/8/8/8/8/N4PPP/3R2K1 b - - 0 1", "a8a2", true},
        {"r5k1/5ppp/8/8/8/8/N4PPP/3R2K1 b - - 0 1", "g7g6", false},
    };
    for (const Case& c : cases) {
        position(c.fen);
        const Snapshot before = snapshot();
        const Move legal = generated_move(move_parser(c.move, BINDEX, SOM));
        ASSERT_NE(legal, 0u) << c.fen << " " << c.move;
        EXPECT_EQ(allows_mate_in_one(legal, SOM, 0), c.mate) << c.fen << " " << c.move;
        EXPECT_TRUE(snapshot() == before) << c.fen << " " << c.move;
    }
}

TEST_F(StrengthSearch, AboveTheLowestLevelsNoMoveAllowsMateInOne) {
    position(BACK_RANK);
    EXPECT_EQ(move_text(quiet_rootsearch(1)), "a1a7");  // the full search at one ply walks into it
    play_at(STRENGTH_MATE_SAFE_ABOVE + 50);
    for (int game = 0; game < 40; game++) {
        position(BACK_RANK);
        EXPECT_NE(move_text(quiet_rootsearch(1)), "a1a7");
        position(BACK_RANK);
        EXPECT_NE(move_text(quiet_rootsearch(3)), "a1a7");
    }
}

TEST_F(StrengthSearch, WeakenedMovesAreLegalAndVary) {
    play_at(STRENGTH_MIN_ELO);
    std::set<std::string> moves;
    for (int game = 0; game < 30; game++) {
        position("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        const Snapshot before = snapshot();
        const Move m = quiet_rootsearch(4);
        EXPECT_TRUE(is_legal_here(m)) << move_text(m);
        EXPECT_TRUE(snapshot() == before);
        moves.insert(move_text(m));
    }
    EXPECT_GE(moves.size(), 2u);
}

// A trivial move takes little thought: the only move one iteration, a queen left hanging four,
// where the full search (with no clock here) would go on to the depth limit.
TEST_F(StrengthSearch, TrivialMovesEndTheSearchEarly) {
    struct Case {
        const char* fen;
        const char* move;
        const char* last_depth;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/8/6q1/7K w - - 0 1", "h1g2", "1 "},
        {"4k3/8/8/3q4/8/8/3Q4/4K3 w - - 0 1", "d2d5", "4 "},
    };
    play_at(1400);
    for (const Case& c : cases) {
        position(c.fen);
        const RootRun r = run_root(12);
        EXPECT_EQ(move_text(r.move), c.move) << c.fen;
        ASSERT_GE(r.lines.size(), 2u) << c.fen;
        EXPECT_EQ(r.lines.back().rfind(c.last_depth, 0), 0u) << r.lines.back();
    }
}

}  // namespace
