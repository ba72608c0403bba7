// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's move-ordering memory, per thread: a history of quiet moves by side, origin
// and destination, a history of captures by piece, destination and piece taken, two killers a ply, a counter move per previous move, and the histories of a
// quiet move after the previous move and after the side's own move before (by piece and
// destination of each).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "board/types.h"

constexpr int HISTORY_MAX = 16384;

// constinit: a use reaches the variable directly, with no per-use test for an initializer
extern constinit thread_local int FullHistory[2][64][64];
extern constinit thread_local Move FullKillers[MAX_PLY][2];
extern constinit thread_local Move FullCounters[64][64];
// Captures by moving piece, destination and piece taken (piece codes below 8).
extern constinit thread_local int FullCaptureHistory[8][64][8];

// A move's index in the continuation histories: its piece and destination.
constexpr int CONT_SIZE = 8 * 64;
struct ContinuationHistory {
    int16_t entry[CONT_SIZE][CONT_SIZE];  // [earlier move][this move]
};
// [0] after the opponent's last move, [1] after the side's own move before it (heap-held: too
// large for every thread's static storage).
struct ContinuationTables {
    ContinuationHistory table[2];
};

// A bonus moves the entry towards HISTORY_MAX, a malus towards -HISTORY_MAX; the larger the
// entry already is, the less it moves.
inline void history_update(int& entry, int bonus) { entry += bonus - entry * std::abs(bonus) / HISTORY_MAX; }
inline void history_update(int16_t& entry, int bonus) {
    entry = int16_t(entry + bonus - entry * std::abs(bonus) / HISTORY_MAX);
}

