// SPDX-License-Identifier: GPL-3.0-or-later
// Static evaluation: fixed scores of small positions, mate scoring, and colour symmetry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "support/colour_flip.h"
#include "support/engine.h"

namespace {

int eval_here(int ply = 0) { return eval(BOARD, BINDEX, SOM, kingincheck(BOARD, SOM), ply); }

TEST(Eval, ScoresOfSmallPositions) {
    struct Case {
        const char* fen;
        int ply;
        int score;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0, 18},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0, 95},
        // e2 is blocked by its own pawn; the file costs 15 + 30
        {"4k3/8/8/8/8/4P3/4P3/4K3 w - - 0 1", 0, 167},
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", 0, 835},
        // a third bishop (d1: 10 + 395) and the pair bonus is gone
        {"4k3/8/8/8/8/8/8/2BBKB2 w - - 0 1", 0, 835 - 25 + 405},
        // mated at ply 5, either colour
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, INF - 5},
        {"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", 5, 5 - INF},
        // only c4xb3 en passant would escape, and eval looks at no last move: still mate
        {"8/8/2Q5/k7/1Pp5/P7/8/7K b - b3 0 1", 5, INF - 5},
    };
    for (const Case& c : cases) {
        set_position(c.fen);
        EXPECT_EQ(eval_here(c.ply), c.score) << c.fen;
    }
}

TEST(Eval, EnPassantEscapeReallyExists) {
    // guards the case above: with the double push as last move there is one legal move
    set_position("8/8/2Q5/k7/1Pp5/P7/8/7K b - b3 0 1");
    const Move push = make_move(9, 25, 25, PAWN, PAWN, EMPTY, 0);
    EXPECT_EQ(count_legal_moves(BOARD, BINDEX, BLACK, push), 1);
}

TEST(Eval, StalemateIsScoredStatically) {
    set_position("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    ASSERT_EQ(count_legal_moves(BOARD, BINDEX, BLACK, 0), 0);
    const int black_to_move = eval_here(9);
    set_position("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(black_to_move, eval_here(9));
    EXPECT_LT(black_to_move, MATESCORE);
}

// Mirrors the position top to bottom with the colours exchanged, evaluates it, and restores.
int eval_mirrored(int ply) {
    Bitboard saved[BOARD_WORDS];
    uint64_t saved_index[64];
    std::memcpy(saved, BOARD, sizeof saved);
    std::memcpy(saved_index, BINDEX, sizeof saved_index);
    mirror_colours(saved, BOARD);
    for (int sq = 0; sq < 64; sq++) BINDEX[sq ^ 56] = saved_index[sq];
    BOARD[EVAL_WORD] = Bitboard(int64_t(compute_eval_sums(BOARD)));
    const int side = 1 - SOM;
    const int s = eval(BOARD, BINDEX, side, kingincheck(BOARD, side), ply);
    std::memcpy(BOARD, saved, sizeof saved);
    std::memcpy(BINDEX, saved_index, sizeof saved_index);
    return s;
}

TEST(Eval, ColourFlipNegatesOverRandomGames) {
    over_random_games(2024, 120, [](int game, int ply) {
        const int mirrored = eval_mirrored(ply), here = eval_here(ply);
        EXPECT_EQ(mirrored, -here) << "game " << game << " ply " << ply;
        return mirrored == -here;
    });
}

TEST(Eval, ColourFlipNegatesOverTestPositions) {
    over_test_positions([](const std::string& line) { EXPECT_EQ(eval_mirrored(3), -eval_here(3)) << line; });
}

}  // namespace
