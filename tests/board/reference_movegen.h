// SPDX-License-Identifier: GPL-3.0-or-later
// A slow, independent move generator for checking the fast one: targets walked square by
// square, every candidate made and tested for the mover's king, then unmade.
#pragma once

#include <cstdint>
#include <vector>

#include "board/types.h"

struct ReferenceRules {
    bool strict_castling = true;  // corner square, and b1/b8 on the queen side, must be unattacked
    bool queen_only = true;       // otherwise a promotion yields four moves, N B R Q
};

// Every pseudo-legal move of side: captures, quiet moves (pushes to the last rank included),
// en passant after a double step (unchecked), no castling. Scored as the general generator
// scores them.
std::vector<Move> reference_pseudo_legal(int side, Move last_move, const ReferenceRules& rules = {});

// The castling moves whose conditions hold.
std::vector<Move> reference_castling(int side, const ReferenceRules& rules = {});

// Legal moves: pseudo-legal ones that leave the own king unattacked, plus castling.
std::vector<Move> reference_legal(int side, Move last_move, const ReferenceRules& rules = {});

uint64_t reference_perft(int side, int depth, Move last_move, const ReferenceRules& rules = {});
