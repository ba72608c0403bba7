// SPDX-License-Identifier: GPL-3.0-or-later
// The constant evaluation tables, by table index (row 0 = the owner's far rank).
#include "eval/tables.h"

// clang-format off
constexpr std::array<int16_t, 9> EvalPieceValues = {0, 0, 100, 400, 400, 600, 1200, 0, 0};

// Blocks of 64 by piece code, so the zero blocks must stay to keep the later codes at their
// offsets. table_index mirrors the files for both colours: column 0 is the h-file, which matters
// as soon as a row is not symmetric. A white pawn on square 12 reads index 12 ^ 63 = 51, a black
// one on 52 reads 52 ^ 7 = 51, and both get -5.
constexpr std::array<int16_t, 9 * 64> EvalTable = {
    // 0, 1: the colour words
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    // PAWN
     0,  0,  0,  0,  0,  0,  0,  0,
    50, 50, 50, 50, 50, 50, 50, 50,
    30, 30, 30, 30, 30, 30, 30, 30,
     5,  5,  5, 10, 10,  5,  5,  5,
     3,  3,  3,  8,  8,  3,  3,  3,
     2,  2,  2,  2,  2,  2,  2,  2,
     0,  0,  0, -5, -5,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
    // KNIGHT
    -50, -40, -30, -30, -30, -30, -40, -50,
    -40, -20,   0,   0,   0,   0, -20, -40,
    -30,   0,  10,  15,  15,  10,   0, -30,
    -30,   5,  15,  20,  20,  15,   5, -30,
    -30,   0,  15,  20,  20,  15,   0, -30,
    -30,   5,  10,  15,  15,  10,   5, -30,
    -40, -20,   0,   5,   5,   0, -20, -40,
    -50, -40, -30, -30, -30, -30, -40, -50,
    // BISHOP
    -20, -10, -10, -10, -10, -10, -10, -20,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   5,   5,  10,  10,   5,   5, -10,
    -10,   0,  10,  10,  10,  10,   0, -10,
    -10,  10,  10,  10,  10,  10,  10, -10,
    -10,   5,   0,   0,   0,   0,   5, -10,
    -20, -10, -10, -10, -10, -10, -10, -20,
    // ROOK
     0,  0,  0,  0,  0,  0,  0,  0,
     5, 10, 10, 10, 10, 10, 10,  5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
     0,  0,  0,  5,  5,  0,  0,  0,
    // QUEEN
    -20, -10, -10, -5, -5, -10, -10, -20,
    -10,   0,   0,  0,  0,   0,   0, -10,
    -10,   0,   5,  5,  5,   5,   0, -10,
     -5,   0,   5,  5,  5,   5,   0,  -5,
     -5,   0,   5,  5,  5,   5,   0,  -5,
    -10,   0,   5,  5,  5,   5,   0, -10,
    -10,   0,   0,  0,  0,   0,   0, -10,
    -20, -10, -10, -5, -5, -10, -10, -20,
    // KING, EMPTY
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0,
};

// Added for whatever piece stands on the square. The king has zeros in the other two tables, so
// this is the only one that tells its squares apart.
constexpr std::array<int16_t, 64> EvalControl = {
    0, 0,  5,  5,  5,  5, 0, 0,
    5, 0,  5,  5,  5,  5, 0, 5,
    0, 0, 10,  5,  5, 10, 0, 0,
    0, 5,  5, 10, 10,  5, 5, 0,
    0, 5,  5, 10, 10,  5, 5, 0,
    0, 0, 10,  5,  5, 10, 0, 0,
    0, 0,  5,  5,  5,  5, 0, 0,
    0, 0,  5,  5,  5,  5, 0, 0,
};
// clang-format on

namespace {

constexpr std::array<int16_t, 2 * 9 * 64> piece_terms() {
    // The zero fill matters: the loops skip codes 0, 1 and EMPTY, whose slots must read as 0.
    std::array<int16_t, 2 * 9 * 64> t{};
    for (int colour = WHITE; colour <= BLACK; colour++)
        for (int code = PAWN; code <= KING; code++)
            for (int sq = 0; sq < 64; sq++) {
                const int index = table_index(sq, colour);
                // A white pawn on square 12 gets 10 - 5 + 100 + 5 = 110, and on 28 it gets 10 + 8
                // + 100 + 10 = 128, so that advance is worth 18.
                const int v = PIECE_PRESENCE + EvalTable[code * 64 + index] + EvalPieceValues[code] + EvalControl[index];
                // Black's terms are stored negated, so adding up the pieces of both colours gives
                // White less Black. The largest size, a queen's 1225, fits easily in 16 bits.
                t[(colour * 9 + code) * 64 + sq] = int16_t(colour == WHITE ? v : -v);
            }
    return t;
}

// Unlike piece_terms, the values are positive for both sides, leave out PIECE_PRESENCE and cover
// all nine codes. A white pawn on square 12 gives 100 here against 110 there, and EMPTY gives the
// control value of the square alone.
constexpr std::array<int16_t, 2 * 9 * 64> move_values() {
    std::array<int16_t, 2 * 9 * 64> t{};
    for (int side = WHITE; side <= BLACK; side++)
        for (int code = 0; code < 9; code++)
            for (int sq = 0; sq < 64; sq++) {
                const int index = table_index(sq, side);
                t[(side * 9 + code) * 64 + sq] =
                    int16_t(EvalTable[code * 64 + index] + EvalPieceValues[code] + EvalControl[index]);
            }
    return t;
}

}  // namespace

// constant-initialised: ready before any code runs
constexpr std::array<int16_t, 2 * 9 * 64> PieceTerms = piece_terms();
constexpr std::array<int16_t, 2 * 9 * 64> MoveValues = move_values();
