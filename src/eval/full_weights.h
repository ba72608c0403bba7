// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's evaluation weights: a middlegame and an endgame value per term, blended by
// the game phase. Kept in one plain record so that the tuner can read and write them all.
#pragma once

#include <array>

struct Score {
    int mg, eg;
};

constexpr int FULL_PHASE_MAX = 24;  // knights and bishops 1, rooks 2, queens 4

/*
 * Every member is a Score or an array of Scores, nothing else: the tuner walks the record as
 * a flat array of ints (full_weight_count of them).
 */
struct FullWeights {
    std::array<Score, 8> piece;  // by piece code: PAWN .. QUEEN (0, 1 and KING unused)
    Score bishop_pair;
    Score tempo;
    // piece-square shapes (eval/full_tables.cpp builds the tables from them)
    std::array<Score, 8> pawn_rank;  // by rank from the owner's side
    Score pawn_centre;               // a pawn on the d or e file, per rank advanced up to the 4th
    Score knight_centre, bishop_centre, queen_centre;  // per step away from the centre (a penalty)
    Score rook_seventh;
    Score king_centre;  // the endgame king's pull to the centre, per step away
    // pawn structure
    Score isolated, backward, doubled, supported, phalanx;
    std::array<Score, 8> passed;       // by rank from the owner's side
    std::array<Score, 8> passed_free;  // ... and the squares ahead of it empty
    Score passed_own_king, passed_enemy_king;  // per square of king distance to the stop square, by rank
    Score unstoppable;  // a pawn ending's passed pawn the enemy king cannot catch
    // pieces
    std::array<Score, 8> mobility;  // per safe square, by piece code KNIGHT .. QUEEN
    Score rook_open, rook_semi_open;
    Score bad_bishop;  // per own pawn on the bishop's colour, twice for one that cannot step
    std::array<Score, 8> outpost;  // a knight or bishop on an outpost, by piece code
    // king safety (middlegame weights; the endgame ones stay small)
    Score shield_near, shield_far;           // own pawn one or two ranks ahead of the king, per file
    Score king_open_file, king_semi_open_file;  // a file beside the king without own pawns
    Score storm_near, storm_far;             // enemy pawn three or four ranks from the king, per file
    std::array<Score, 8> zone_attack;        // per square of the king's zone attacked, by piece code
    Score zone_weak;  // danger units per zone square we attack that only the king or queen defends
    Score danger_square;                     // danger units squared, per 16
    // threats, per enemy piece (not a pawn nor the king)
    Score threat_pawn;   // attacked by a pawn
    Score threat_minor;  // a rook or queen attacked by a knight or bishop
    Score threat_rook;   // a queen attacked by a rook
    Score hanging;       // attacked and not defended
    Score threat_push;   // a pawn step to a safe square would attack it
    Score space;  // per safe square on our side of the centre files, by pieces left (per 8)
};

static_assert(sizeof(FullWeights) % sizeof(int) == 0);
constexpr int full_weight_count = int(sizeof(FullWeights) / sizeof(int));

// The weights the full style plays with (eval/full_weights.cpp); the tuner changes them.
extern FullWeights full_weights;
