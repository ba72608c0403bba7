// SPDX-License-Identifier: GPL-3.0-or-later
// The move parser on texts that step a pawn backwards to the edge rank: the en-passant rule
// must not look for a square behind the board.
#include <gtest/gtest.h>

#include "board/types.h"
#include "frontend/game/notation.h"
#include "support/engine.h"

TEST(MoveParserBounds, BackwardPawnStepToTheEdgeCapturesNothingOffBoard) {
    struct Case {
        const char* fen;
        const char* text;
        int side;
        int to;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d1", WHITE, 3},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5h1", WHITE, 7},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", "d4b8", BLACK, 57},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", "d4a8", BLACK, 56},
    };
    for (const Case& c : cases) {
        set_position(c.fen);
        const Move m = move_parser(c.text, BINDEX, c.side);
        EXPECT_EQ(sq_to(m), c.to) << c.text;
        EXPECT_EQ(sq_capture(m), c.to) << c.text;
        EXPECT_EQ(piece_captured(m), EMPTY) << c.text;
    }
    // the real en-passant shape still takes the pawn beside
    set_position("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(sq_capture(move_parser("e5d6", BINDEX, WHITE)), 35);
}
