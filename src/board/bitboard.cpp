// SPDX-License-Identifier: GPL-3.0-or-later
// Single-square masks; index 64 is the harmless "no square" entry.
#include "board/bitboard.h"

Bitboard SetMaskBB[65];
Bitboard ClearMaskBB[65];

void init_masks() {
    for (int i = 0; i < 64; i++) {
        SetMaskBB[i] = Bitboard(1) << i;
        ClearMaskBB[i] = ~SetMaskBB[i];
    }
    SetMaskBB[64] = 0;
    ClearMaskBB[64] = ~Bitboard(0);
}
