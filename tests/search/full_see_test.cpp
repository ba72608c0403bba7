// SPDX-License-Identifier: GPL-3.0-or-later
// Static exchange: the material a capture wins once every piece that can take on its square has
// taken, least valuable first, each side free to stop.
#include <gtest/gtest.h>

#include <string>

#include "board/movegen.h"
#include "frontend/game/notation.h"
#include "search/full_see.h"
#include "support/engine.h"

namespace {

// The legal move of fen named by its coordinate text.
Move move_named(const char* fen, const char* text) {
    set_position(fen);
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, 0);
    char t[MOVE_TEXT_SIZE];
    for (int i = 0; i < n; i++) {
        move_text(list[i], t);
        if (std::string(t) == text) return list[i];
    }
    return 0;
}

TEST(FullSee, ExchangesAsTheyEnd) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int gain;
    };
    const int P = SEE_VALUE[PAWN], N = SEE_VALUE[KNIGHT], R = SEE_VALUE[ROOK], Q = SEE_VALUE[QUEEN];
    const Case cases[] = {
        {"a free pawn", "4k3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", P},
        {"a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", P - R},
        {"a knight defended, taken by a pawn", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", N - P},
        {"the rook behind the rook (x-ray) wins the exchange back",
         "3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2d5", P},
        {"the queen takes a defended pawn", "4k3/4p3/3p4/8/8/8/8/3QK3 w - - 0 1", "d1d6", P - Q},
        {"the king cannot take back a defended piece", "8/8/8/4k3/3p4/8/3R4/3RK3 w - - 0 1", "d2d4", P},
        {"a quiet move where a pawn takes it loses the piece", "4k3/8/3p4/8/4N3/8/8/4K3 w - - 0 1", "e4c5", -N},
        {"a rook takes a rook a pawn defends", "4k3/8/2p5/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", R - R},
    };
    for (const Case& c : cases) {
        const Move m = move_named(c.fen, c.move);
        ASSERT_NE(m, 0u) << c.what;
        EXPECT_EQ(see(BOARD, m), c.gain) << c.what;
        EXPECT_EQ(see_not_losing(BOARD, m), c.gain >= 0) << c.what;
    }
}

}  // namespace
