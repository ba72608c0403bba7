// SPDX-License-Identifier: GPL-3.0-or-later
// Quiescence search: its four ways of returning, each where a wrong bound would show.
#include "board/check.h"
#include "search/alphabeta.h"
#include "search/quiescence.h"
#include "search/search_fixture.h"

namespace {

using Quiescence = SearchTest;

TEST_F(Quiescence, ReturnsAsDesigned) {
    struct Case {
        const char* fen;
        int ply, alpha, beta;
        int expected;  // INT32_MIN: the side to move's static score
        const char* why;
    };
    // No row expects this value as a real score: it lies far outside the int16_t range of the
    // bounds, so it can stand as a marker.
    const int STATIC = INT32_MIN;
    const Case cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, -100, 100, 5 - INF, "mated: below the clamped alpha"},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, 31990, 31995, 5 - INF, "mated: before the clamp"},
        {"4k2q/8/8/8/8/8/8/r3K3 w - - 0 1", 2, -100, 100, STATIC, "in check, no capture"},
        {"4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 3, -50, 50, 50, "stand-pat cut: beta, not the score"},
        {"4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 30000, -50, 32000, INF - 1 - 30000, "stand-pat cut at the clamp"},
        {"4k2q/8/8/8/8/8/8/4K3 w - - 0 1", 1, -100, 100, STATIC, "no capture: below alpha"},
    };
    for (const Case& c : cases) {
        position(c.fen);
        const int in_check = kingincheck(BOARD, SOM);
        const int stat = static_score(SOM, in_check, c.ply);
        // The casts keep every bound in the table unchanged, the largest being 32000; one above
        // 32767 would not fit.
        const int s = alphabeta_qs(SOM, c.ply, 0, int16_t(c.alpha), int16_t(c.beta), 1);
        if (c.expected == STATIC) {
            EXPECT_EQ(s, stat) << c.why;
            // The score must come back as it is, not raised to alpha: with alpha at -100, a return
            // of -100 would fail here.
            EXPECT_LT(s, c.alpha) << c.why;
        } else {
            EXPECT_EQ(s, c.expected) << c.why;
        }
    }
}

TEST_F(Quiescence, CountsNodesOnlyWhenAsked) {
    position("r3k3/8/8/3q4/4P3/2N5/8/4K2R w - - 0 1");
    const int counted = alphabeta_qs(WHITE, 1, 0, -INF, INF, 1);
    // More than one node shows that a capture was followed, here the pawn or the knight taking the
    // queen on d5.
    EXPECT_GT(NODECOUNT, 1u);
    // Without this reset the first search's count would remain and the last check would fail.
    NODECOUNT = 0;
    EXPECT_EQ(alphabeta_qs(WHITE, 1, 0, -INF, INF, 0), counted);
    EXPECT_EQ(NODECOUNT, 0u);
}

}  // namespace
