// SPDX-License-Identifier: GPL-3.0-or-later
// The legality test taken before a move is made agrees with making it and looking at the king,
// for every move of the pseudo-legal generators, in positions built around the hard cases.
#include <gtest/gtest.h>

#include "board/check.h"
#include "board/legality.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "support/engine.h"

namespace {

bool legal_by_making(Move m, int side, Move last) {
    const uint64_t key = BOARD[KEY_WORD];
    domove(BOARD, BINDEX, m, side, 1, last);
    const bool legal = !kingincheck(BOARD, side);
    undomove(BOARD, BINDEX, m, side, 1, key);
    return legal;
}

}  // namespace

TEST(Legality, BeforeMakingAgreesWithMaking) {
    struct Row {
        const char* fen;
        const char* last;  // the double step just played, for en passant; "" for none
        int illegal;       // of the pseudo-legal moves, castling left out
    };
    for (const Row& r : {
             Row{"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "", 6},           // pinned knight
             Row{"4k3/8/8/1b6/8/8/4R3/4K2r w - - 0 1", "", 15},          // check along the rank
             Row{"4k3/8/8/8/8/3n4/3R4/4K3 w - - 0 1", "", 9},           // knight check: only takes or king steps
             Row{"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", "c7c5", 1},        // en passant would bare the rank
             Row{"8/8/8/2k5/3Pp3/8/8/6KB b - d3 0 1", "d2d4", 1},       // en passant out of a pawn's check
             Row{"4k3/8/4r3/8/8/8/3B4/4K2R w K - 0 1", "", 17},          // check on the file: the bishop blocks
             Row{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "", 0},
             Row{"3k4/8/8/q7/8/2B5/3K4/8 w - - 0 1", "", 7},            // pinned bishop along its own line
             Row{"4k3/8/8/8/8/8/r2PK3/8 w - - 0 1", "", 2},             // king steps away along the checking line
         }) {
        set_position(r.fen);
        const int side = SOM;
        // the double step as the search has it
        Move last = 0;
        if (*r.last) {
            const int from = r.last[0] - 'a' + 8 * (r.last[1] - '1'), to = r.last[2] - 'a' + 8 * (r.last[3] - '1');
            last = make_move(from, to, to, PAWN, PAWN, EMPTY, int(BOARD[CASTLE_WORD]));
        }
        const KingGuard guard = king_guard(BOARD, side, kingincheck(BOARD, side) != 0);
        Move list[MAX_MOVES];
        int n = genmoves_attacks(list, side, last);
        n += genmoves_quiet(BOARD, BINDEX, list + n, side);
        int illegal = 0;
        for (int i = 0; i < n; i++) {
            if (is_castling(list[i])) continue;
            const bool by_making = legal_by_making(list[i], side, last);
            illegal += !by_making;
            EXPECT_EQ(legal_before_making(BOARD, side, guard, list[i]), by_making) << r.fen << " " << list[i];
        }
        EXPECT_EQ(illegal, r.illegal) << r.fen;
    }
}
