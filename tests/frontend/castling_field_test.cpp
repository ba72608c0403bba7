// SPDX-License-Identifier: GPL-3.0-or-later
// The castling field in its three forms, and the rights it drops.
#include <gtest/gtest.h>

#include "board/castling.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/fen.h"
#include "support/engine.h"

namespace {

// Feeds a table of FEN texts to set_position and compares the resulting rights word and the
// CASTLING record with each row. Bit r of rights belongs to rooks[r], so 9 = 1 + 8 means white
// king side and black queen side. The position, CASTLING and chess960_setups are globals, so each
// row is set up before its checks and the standard start is restored at the end.
struct Case {
    const char* fen;
    bool chess960;
    int rights;
    // Squares count from a1 = 0 to h8 = 63. An entry is compared only if its bit in rights is set,
    // so the values beside a dropped right, -1 or a corner, are fillers.
    int rooks[CASTLE_RIGHT_COUNT];  // white king side, white queen side, black king side, black queen side
    const char* why;
};

// The flag is raised only around set_position, which reads it while parsing. Left on, it would
// carry over into the START_FEN set-up that closes the test.
void set_up(const Case& c) {
    chess960_setups = c.chess960;
    set_position(c.fen);
    chess960_setups = false;
}

}  // namespace

TEST(CastlingField, RightsAndRookSquares) {
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, 15, {7, 0, 63, 56}, "standard"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", false, 15, {7, 0, 63, 56}, "Shredder, standard"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", false, 9, {7, 0, 63, 56}, "standard, two rights"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQkq - 0 1", false, 3, {7, 0, 63, 56}, "black's rooks missing: dropped"},
        {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", false, 12, {7, 0, 63, 56}, "white king off e1: dropped"},
        {"r3k1r1/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", false, 10, {7, 0, 63, 56}, "standard: no rook on the corner"},
        {"rknbbqnr/pppppppp/8/8/8/8/PPPPPPPP/RKNBBQNR w KQkq - 0 1", true, 15, {7, 0, 63, 56}, "X-FEN, king on b"},
        {"bnrkqbrn/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBRN w GCgc - 0 1", true, 15, {6, 2, 62, 58}, "Shredder"},
        {"bnrkqbrn/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBRN w KQkq - 0 1", true, 15, {6, 2, 62, 58}, "X-FEN"},
        {"r1r1k1rr/8/8/8/8/8/8/RR2K2R w KBgq - 0 1", true, 15, {7, 1, 62, 56}, "X-FEN with inner rooks"},
        {"r1r1k1rr/8/8/8/8/8/8/RR2K2R w HBga - 0 1", true, 15, {7, 1, 62, 56}, "Shredder with inner rooks"},
        {"r1r1k1rr/8/8/8/8/8/8/RR2K2R w KQkq - 0 1", true, 15, {7, 0, 63, 56}, "X-FEN: the outermost rooks"},
        {"r1r1k1rr/8/8/8/8/8/8/RR2K2R w HBkq - 0 1", true, 15, {7, 1, 63, 56}, "mixed"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w HAha - 0 1", true, 0, {-1, -1, -1, -1}, "no rook on the files named"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GB - 0 1", true, 3, {6, 1, -1, -1}, "white's only"},
        {"4k3/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1", true, 3, {6, 1, -1, -1}, "black's rooks missing"},
        {"1r2k1r1/8/8/8/8/8/8/1RK3R1 w CB - 0 1", true, 2, {-1, 1, -1, -1}, "the king's own file: dropped"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w - - 0 1", true, 0, {-1, -1, -1, -1}, "none"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w Zz - 0 1", true, 0, {-1, -1, -1, -1}, "unknown letters"},
    };
    init_engine_for_tests();
    for (const Case& c : cases) {
        set_up(c);
        EXPECT_EQ(int(BOARD[CASTLE_WORD]), c.rights) << c.why;
        for (int r = 0; r < CASTLE_RIGHT_COUNT; r++) {
            if (c.rights & (1 << r)) {
                EXPECT_EQ(CASTLING.rook[r], c.rooks[r]) << c.why << " right " << r;
            }
        }
        // chess960_setups is already false again here, so this checks what the set-up recorded for
        // the position, not the global switch.
        EXPECT_EQ(CASTLING.chess960, c.chess960) << c.why;
    }
    set_position(START_FEN);
}
