// SPDX-License-Identifier: GPL-3.0-or-later
// Bit scans, square masks, magic sliding tables, leaper tables and the attack test.
#include <gtest/gtest.h>

#include <random>

#include "board/attacks.h"
#include "board/bitboard.h"
#include "board/check.h"
#include "support/engine.h"

namespace {

// Checks the lookup tables from the bottom up: bit scans and single-square masks, then the magic
// sliding tables, the leaper tables, and finally pieceincheck and kingincheck on whole positions.
// Fixed examples pin down exact values, while loops over all squares compare the tables with a ray
// walk or with each other. The table tests call init_engine_for_tests before reading any table,
// and the attack test loads each position into the global BOARD through set_position. The bb
// helper turns square numbers into the expected sets.
constexpr Bitboard bb(std::initializer_list<int> squares) {
    Bitboard b = 0;
    for (int sq : squares) b |= Bitboard(1) << sq;
    return b;
}

// square numbers by name, for readable rows
constexpr int A1 = 0, G1 = 6, H1 = 7, A2 = 8, C2 = 10, G2 = 14, H2 = 15, A3 = 16, B3 = 17, D3 = 19,
              F3 = 21, A4 = 24, B4 = 25, D4 = 27, E4 = 28, F4 = 29, D5 = 35, E5 = 36, F5 = 37, D6 = 43,
              E6 = 44, D7 = 51;

}  // namespace

TEST(BitScan, LowestSquareAndPopping) {
    struct Row {
        Bitboard b;
        int first;
    };
    // 0x10100 holds bits 8 and 16, so 8 is expected. An empty set gives 0, the same answer as a
    // set holding a1, so the result alone cannot tell the two apart.
    for (const Row& r : {Row{1, 0}, Row{0x8000000000000000ULL, 63}, Row{0x10100, 8}, Row{0, 0}})
        EXPECT_EQ(first_1(r.b), r.first) << std::hex << r.b;

    // 0x90 holds bits 4 and 7, which come out in that order. Popping the emptied set returns 0 and
    // leaves it empty.
    Bitboard b = 0x90;
    EXPECT_EQ(pop_1st_bit(b), 4);
    EXPECT_EQ(b, 0x80u);
    EXPECT_EQ(pop_1st_bit(b), 7);
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(pop_1st_bit(b), 0);
    EXPECT_EQ(b, 0u);
}

TEST(BitScan, SquareMasks) {
    init_engine_for_tests();
    for (int sq = 0; sq < 64; sq++) {
        EXPECT_EQ(SetMaskBB[sq], Bitboard(1) << sq);
        EXPECT_EQ(ClearMaskBB[sq], ~(Bitboard(1) << sq));
    }
    // Index 64 is one past the last square: setting it adds nothing and clearing it removes
    // nothing. It is checked outside the loop because a 64-bit shift by 64 is undefined.
    EXPECT_EQ(SetMaskBB[64], 0u);
    EXPECT_EQ(ClearMaskBB[64], ~Bitboard(0));
    EXPECT_EQ(ClearMaskBB[63], 0x7FFFFFFFFFFFFFFFULL);
}

TEST(Magic, BlocksFillBothTables) {
    init_engine_for_tests();
    // h8 needs 12 rook mask squares, hence 4096 entries, and 6 bishop ones, hence 64, so the last
    // block must end exactly at the table size.
    EXPECT_EQ(RAttackIndex[63] + 4096, ROOK_TABLE_SIZE);
    EXPECT_EQ(BAttackIndex[63] + 64, BISHOP_TABLE_SIZE);
    // Each start is the previous one plus 2 to the number of mask squares. For rooks, a1 has 12
    // and b1 has 11, giving 4096 and then 4096 + 2048 = 6144; for bishops, 6 and 5 give 64 and 96.
    const int rook_starts[] = {0, 4096, 6144, 8192}, bishop_starts[] = {0, 64, 96, 128};
    for (int sq = 0; sq < 4; sq++) {
        EXPECT_EQ(RAttackIndex[sq], rook_starts[sq]);
        EXPECT_EQ(BAttackIndex[sq], bishop_starts[sq]);
    }
    EXPECT_EQ(RMask[A1], 0x000101010101017EULL);  // a2-a7, b1-g1
    EXPECT_EQ(BMask[A1], 0x0040201008040200ULL);  // b2-g7
    // Masks leave out the square where each ray ends. From d4 a rook keeps 5 squares on the file
    // and 5 on the rank, and a bishop 2 + 3 + 2 + 2.
    EXPECT_EQ(popcount(RMask[D4]), 10);
    EXPECT_EQ(popcount(BMask[D4]), 9);
    for (int sq = 0; sq < 64; sq++) {
        // The shift leaves one index bit for each mask square, so an index cannot run past a block
        // of that size.
        EXPECT_EQ(64 - RShift[sq], popcount(RMask[sq])) << sq;
        EXPECT_EQ(64 - BShift[sq], popcount(BMask[sq])) << sq;
    }
    EXPECT_EQ(index_to_bitboard(0, RMask[D4]), 0u);
    EXPECT_EQ(index_to_bitboard((1 << 10) - 1, RMask[D4]), RMask[D4]);
}

TEST(Magic, AttackExamples) {
    init_engine_for_tests();
    EXPECT_EQ(rook_attacks(A1, 0), 0x01010101010101FEULL);
    // Attacks do include the edge squares: the 9 mask squares of d4 plus the 4 ray ends make 13.
    EXPECT_EQ(popcount(bishop_attacks(D4, 0)), 13);
    // Blockers belong to the attack set but end the ray, so d7, d8 and a4 are missing from the
    // expected squares.
    const Bitboard r = rook_attacks(D4, bb({D6, B4}));
    EXPECT_EQ(r, bb({35, D6, 26, B4, 3, 11, D3, E4, F4, 30, 31}));  // d5 d6 c4 b4 d1-d3 e4-h4
    EXPECT_EQ(queen_attacks(D4, 0), rook_attacks(D4, 0) | bishop_attacks(D4, 0));
}

// Every lookup equals the plain ray walk, for any occupancy, including squares outside the mask.
TEST(Magic, LookupsEqualTheRayWalk) {
    init_engine_for_tests();
    // A fixed seed gives the same occupancies on each run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    for (int sq = 0; sq < 64; sq++) {
        for (int i = 0; i < 300; i++) {
            Bitboard occ = rng() & rng();  // about a quarter of the squares
            EXPECT_EQ(rook_attacks(sq, occ), sliding_attacks(sq, occ, 4, RookDirections, 0, 7, 0, 7)) << sq;
            EXPECT_EQ(bishop_attacks(sq, occ), sliding_attacks(sq, occ, 4, BishopDirections, 0, 7, 0, 7)) << sq;
            // Filling every square outside the mask must change nothing, since a piece on a ray's
            // last square hides nothing behind it.
            EXPECT_EQ(rook_attacks(sq, occ), rook_attacks(sq, occ | ~RMask[sq])) << sq;
            EXPECT_EQ(bishop_attacks(sq, occ), bishop_attacks(sq, occ | ~BMask[sq])) << sq;
        }
    }
}

TEST(LeaperTables, Examples) {
    init_engine_for_tests();
    struct Row {
        int row, sq;
        Bitboard forward;
    };
    for (const Row& r : {
             Row{AT_KNIGHT, A1, bb({B3, C2})},
             Row{AT_KING, H1, bb({G1, G2, H2})},
             Row{AT_WPAWN_CAPT, A2, bb({B3})},  // +7 would wrap to h2
             Row{AT_WPAWN_STEP, A2, bb({A3})},
             Row{AT_BPAWN_CAPT, E5, bb({D4, F4})},
             Row{AT_BPAWN_STEP, E5, bb({E4})},
         })
        EXPECT_EQ(AttackTables[r.row][r.sq], r.forward) << r.row << " " << r.sq;
    EXPECT_EQ(popcount(AttackTables[AT_KNIGHT][D4]), 8);
    EXPECT_EQ(popcount(AttackTables[AT_KING][E4]), 8);
    // AttackTablesTo answers the reverse question, from where a piece reaches the square. Pawns
    // need it because they move one way: white captures on e4 come from d3 and f3.
    EXPECT_EQ(AttackTablesTo[AT_WPAWN_CAPT][E4], bb({D3, F3}));
    EXPECT_EQ(AttackTablesTo[AT_BPAWN_CAPT][E4], bb({D5, F5}));
    for (int sq = 0; sq < 64; sq++) {
        EXPECT_EQ(AttackTables[0][sq] | AttackTablesTo[0][sq], 0u);
        EXPECT_EQ(AttackTablesTo[AT_KNIGHT][sq], AttackTables[AT_KNIGHT][sq]);
        EXPECT_EQ(AttackTablesTo[AT_KING][sq], AttackTables[AT_KING][sq]);
        // Checks that the two tables are transposes for every pair of squares: row takes sq to x
        // exactly when the reverse table lists sq under x. The assertion ends the test at the
        // first mismatch.
        for (int x = 0; x < 64; x++)
            for (int row = 1; row <= 6; row++)
                ASSERT_EQ((AttackTables[row][sq] >> x) & 1, (AttackTablesTo[row][x] >> sq) & 1);
    }
    for (int file = 0; file < 8; file++) {
        EXPECT_EQ(AttackTables[AT_WPAWN_STEP][56 + file] | AttackTables[AT_WPAWN_CAPT][56 + file], 0u);
        EXPECT_EQ(AttackTables[AT_BPAWN_STEP][file] | AttackTables[AT_BPAWN_CAPT][file], 0u);
    }
}

TEST(AttackTest, Examples) {
    struct Row {
        const char* fen;
        // side is the attacker, not the owner of sq, and attacked is compared exactly, so the
        // function must return 0 or 1.
        int side, sq, attacked;
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    for (const Row& r : {
             Row{start, WHITE, F3, 1},  // e2, g2 and g1
             Row{start, WHITE, E4, 0},
             Row{start, BLACK, E6, 1},
             Row{"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", WHITE, D5, 1},
             Row{"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", WHITE, F5, 1},
             Row{"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", WHITE, E5, 0},
             Row{"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", BLACK, D4, 1},
             Row{"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", BLACK, F4, 1},
             Row{"4k3/8/8/8/8/P7/8/R3K3 w - - 0 1", WHITE, A3, 1},  // the blocker itself is attacked
             Row{"4k3/8/8/8/8/P7/8/R3K3 w - - 0 1", WHITE, A4, 0},  // nothing beyond it
             Row{"4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1", WHITE, D4, 1},  // a pinned knight still attacks
             Row{"7k/3q4/8/8/8/8/8/4K3 w - - 0 1", BLACK, D7, 0},  // a piece does not attack its own square
         }) {
        set_position(r.fen);
        EXPECT_EQ(pieceincheck(BOARD, r.side, r.sq), r.attacked) << r.fen << " square " << r.sq;
    }
    // a side without a king: its king square reads as a1
    set_position("r3k3/8/8/8/8/8/8/8 w - - 0 1");
    // The rook on a8 looks down the open a-file to a1, so the answer is 1; the next position has
    // no such attacker and gives 0.
    EXPECT_EQ(kingincheck(BOARD, WHITE), 1);
    set_position("4k3/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(kingincheck(BOARD, WHITE), 0);
}
