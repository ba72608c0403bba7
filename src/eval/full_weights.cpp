// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's weights, set by hand. bench/tune.cpp fits them to games played here; its
// fit on 692 games (64,317 positions, each weight within a band, the material kept) lost to
// these by 21-14-45 at 2+0.05, so these stay until a fit on more games beats them.
#include "eval/full_weights.h"

// clang-format off
FullWeights full_weights = {
    .piece = {{{0, 0}, {0, 0}, {90, 120}, {330, 310}, {345, 330}, {470, 540}, {960, 1000}, {0, 0}}},
    .bishop_pair = {30, 50},
    .tempo = {14, 6},
    .pawn_rank = {{{0, 0}, {0, 0}, {-2, 0}, {0, 4}, {4, 12}, {10, 30}, {20, 60}, {0, 0}}},
    .pawn_centre = {8, 0},
    .knight_centre = {-8, -7},
    .bishop_centre = {-4, -4},
    .queen_centre = {-2, -5},
    .rook_seventh = {16, 18},
    .king_centre = {0, -12},
    .isolated = {-12, -14},
    .backward = {-8, -10},
    .doubled = {-10, -20},
    .supported = {7, 6},
    .phalanx = {5, 4},
    .passed = {{{0, 0}, {0, 10}, {0, 14}, {6, 24}, {16, 46}, {34, 80}, {60, 130}, {0, 0}}},
    .passed_free = {{{0, 0}, {0, 0}, {0, 4}, {0, 8}, {4, 18}, {8, 36}, {14, 70}, {0, 0}}},
    .passed_own_king = {0, -3},
    .passed_enemy_king = {0, 6},
    .unstoppable = {0, 450},
    .mobility = {{{0, 0}, {0, 0}, {0, 0}, {5, 5}, {5, 6}, {3, 5}, {2, 4}, {0, 0}}},
    .rook_open = {30, 10},
    .rook_semi_open = {14, 8},
    .bad_bishop = {-3, -2},
    .outpost = {{{0, 0}, {0, 0}, {0, 0}, {24, 14}, {10, 6}, {0, 0}, {0, 0}, {0, 0}}},
    .shield_near = {14, 0},
    .shield_far = {7, 0},
    .king_open_file = {-22, 0},
    .king_semi_open_file = {-10, 0},
    .storm_near = {-14, 0},
    .storm_far = {-6, 0},
    .zone_attack = {{{0, 0}, {0, 0}, {0, 0}, {2, 0}, {2, 0}, {3, 0}, {5, 0}, {0, 0}}},
    .zone_weak = {3, 0},
    .danger_square = {4, 1},
    .threat_pawn = {55, 45},
    .threat_minor = {35, 30},
    .threat_rook = {30, 20},
    .hanging = {25, 15},
    .threat_push = {15, 10},
    .space = {2, 0},
};
// clang-format on
