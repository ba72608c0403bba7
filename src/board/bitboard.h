// SPDX-License-Identifier: GPL-3.0-or-later
// Bit scans and single-square masks.
#pragma once

#include <bit>

#include "board/types.h"

extern Bitboard SetMaskBB[65];
extern Bitboard ClearMaskBB[65];

// Lowest set square; the empty set gives 0 (a1), as callers rely on.
constexpr inline int first_1(Bitboard b) { return b ? std::countr_zero(b) : 0; }

constexpr inline int pop_1st_bit(Bitboard& b) {
    int sq = first_1(b);
    b &= b - 1;
    return sq;
}

constexpr inline int popcount(Bitboard b) { return std::popcount(b); }

constexpr inline Bitboard square_bb(int sq) { return Bitboard(1) << sq; }

void init_masks();
