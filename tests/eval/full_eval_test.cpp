// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's evaluation: colour symmetry, and terms that must point the right way.
#include <gtest/gtest.h>

#include <string>

#include "eval/full_eval.h"
#include "support/colour_flip.h"
#include "support/engine.h"

namespace {

// The score is from White's side whoever is to move: the tests below expect a larger number for
// the position better for White even with Black to move. Each call replaces the shared BOARD and
// SOM, so only the returned number outlives the next call.
int full_here(const char* fen) {
    set_position(fen);
    return full_eval(BOARD, SOM);
}

// The position mirrored top to bottom with the colours exchanged, the other side to move.
int full_mirrored() {
    Bitboard flipped[BOARD_WORDS];
    // Flips into a local array and only reads BOARD, so there is nothing to restore before the
    // caller scores the unflipped position.
    mirror_colours(BOARD, flipped);
    // The side to move is exchanged along with the colours; otherwise a term that depends on the
    // move would not change sign.
    return full_eval(flipped, 1 - SOM);
}

TEST(FullEval, ColourFlipNegatesOverRandomGames) {
    over_random_games(31, 160, [](int game, int ply) {
        const int mirrored = full_mirrored(), here = full_eval(BOARD, SOM);
        EXPECT_EQ(mirrored, -here) << "game " << game << " ply " << ply;
        // EXPECT_EQ records a mismatch without ending the test, so the outcome is also handed back
        // to over_random_games.
        return mirrored == -here;
    });
}

TEST(FullEval, ColourFlipNegatesOverTestPositions) {
    // The callback scores whatever BOARD and SOM hold at that moment; the line only labels a
    // failure.
    over_test_positions([](const std::string& line) { EXPECT_EQ(full_mirrored(), -full_eval(BOARD, SOM)) << line; });
}

// Pairs of positions, the first better for White than the second; each row names the term.
TEST(FullEval, TermsPointTheRightWay) {
    struct Case {
        const char* term;
        const char* better;
        const char* worse;
    };
    // Both positions of a row have the same side to move, so the move cannot account for the
    // difference. In the bishop row, for example, the a2 pawn stands on a light square, d4 is dark
    // and e4 is light.
    const Case cases[] = {
        {"a passed pawn on the 7th over one on the 2nd", "4k3/P7/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/8/8/P7/4K3 b - - 0 1"},
        {"a passed pawn over a blocked one", "4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", "4k3/8/3p4/3P4/8/8/8/4K3 w - - 0 1"},
        {"a free path ahead of the passed pawn", "4k3/8/8/1P6/8/8/8/4K2R w - - 0 1", "4k3/1r6/8/1P6/8/8/8/4K2R w - - 0 1"},
        {"the enemy king far from the passed pawn", "7k/8/8/8/P7/8/8/K7 b - - 0 1", "k7/8/8/8/P7/8/8/7K b - - 0 1"},
        {"castled short over the king in the centre",
         "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 1",
         "r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2NP1N2/PPP1KPPP/R1BQ3R w - - 0 1"},
        {"the shield pawns at home over pushed", "r5k1/q4ppp/8/8/8/8/Q4PPP/R5K1 w - - 0 1",
         "r5k1/q4ppp/8/8/8/5PPP/Q7/R5K1 w - - 0 1"},
        {"an active king in a pawn ending", "8/5k2/8/3K4/3P4/8/8/8 b - - 0 1", "8/5k2/8/8/3P4/8/8/3K4 b - - 0 1"},
        {"a rook on the open file over a closed one", "4k3/p6p/8/8/8/8/P6P/3RK3 w - - 0 1",
         "4k3/p2p3p/8/8/8/8/P2P3P/3RK3 w - - 0 1"},
        {"connected pawns over isolated ones", "4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", "4k3/8/8/8/8/8/2P1P3/4K3 w - - 0 1"},
        {"a knight in the centre over one on the rim", "4k3/pp6/8/8/3N4/8/PP6/4K3 w - - 0 1",
         "4k3/pp6/8/8/N7/8/PP6/4K3 w - - 0 1"},
        {"an enemy knight attacked by a pawn, though more central", "4k3/p7/8/4n3/3P4/8/P7/4K3 b - - 0 1",
         "4k3/p7/5n2/8/3P4/8/P7/4K3 b - - 0 1"},
        {"a knight no enemy pawn can ever chase from its pawn-held square", "4k3/p6p/8/1P1N4/4P3/8/8/4K3 w - - 0 1",
         "4k3/2p4p/8/1P1N4/4P3/8/8/4K3 w - - 0 1"},
        {"a bishop off its own pawns' colour", "4k3/8/8/8/3B4/8/P7/4K3 w - - 0 1", "4k3/8/8/8/4B3/8/P7/4K3 w - - 0 1"},
        {"an enemy king stripped of pieces near attackers",
         "6k1/5ppp/8/6N1/8/3B4/5PPP/3Q2K1 w - - 0 1", "6k1/5ppp/8/8/8/1N6/1B3PPP/Q5K1 w - - 0 1"},
    };
    // The comparison is strict, so a term that adds nothing fails its row when the rest is equal.
    for (const Case& c : cases) EXPECT_GT(full_here(c.better), full_here(c.worse)) << c.term;
}

// The bishop comparison allows 10 centipawns of slack: if the same-coloured ending scores 100, the
// opposite-coloured one may score at most 54.
TEST(FullEval, DrawishMaterialIsScaledDown) {
    struct Case {
        const char* ending;
        const char* fen;
        int at_most;  // the winning side's score in centipawns
    };
    const Case cases[] = {
        {"a lone knight", "8/8/4k3/8/8/3NK3/8/8 w - - 0 1", 0},
        {"a lone bishop", "8/8/4k3/8/8/3BK3/8/8 w - - 0 1", 0},
        {"two knights against the bare king", "8/8/4k3/8/8/2NNK3/8/8 w - - 0 1", 0},
        {"a rook against a bishop", "8/8/4k3/4b3/8/4K3/8/4R3 w - - 0 1", 150},
    };
    // White is the stronger side in each row, so its score needs no sign change. Only the upper
    // end is bounded.
    for (const Case& c : cases) EXPECT_LE(full_here(c.fen), c.at_most) << c.ending;
    // opposite bishops halve a pawn's edge that bishops of one colour keep
    EXPECT_LT(2 * full_here("4k3/8/3b4/8/4P3/4K3/4B3/8 w - - 0 1"),
              full_here("4k3/8/4b3/8/4P3/4K3/4B3/8 w - - 0 1") + 10);
    // and a winning ending is not scaled
    EXPECT_GT(full_here("8/8/4k3/8/8/4K3/8/4R3 w - - 0 1"), 400) << "a rook against the bare king";
    // The lone bishop above is held to 0; one added pawn must lift that cap.
    EXPECT_GT(full_here("4k3/8/8/8/4P3/4K3/4B3/8 w - - 0 1"), 300) << "a bishop and a pawn against the bare king";
}

}  // namespace
