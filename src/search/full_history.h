// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's move-ordering memory, per thread: a history of quiet moves by side, origin
// and destination, two killers a ply and a counter move per previous move.
#pragma once

#include <cstdlib>

#include "board/types.h"

constexpr int HISTORY_MAX = 16384;

extern thread_local int FullHistory[2][64][64];
extern thread_local Move FullKillers[MAX_PLY][2];
extern thread_local Move FullCounters[64][64];

// A bonus moves the entry towards HISTORY_MAX, a malus towards -HISTORY_MAX; the larger the
// entry already is, the less it moves.
inline void history_update(int& entry, int bonus) { entry += bonus - entry * std::abs(bonus) / HISTORY_MAX; }

inline int history_bonus(int depth) { return depth >= 20 ? 1600 : depth * depth * 4; }
