// SPDX-License-Identifier: GPL-3.0-or-later
// Magic sliding attacks and the leaper and pawn attack tables.
#pragma once

#include "board/types.h"

constexpr int ROOK_TABLE_SIZE = 102400;
constexpr int BISHOP_TABLE_SIZE = 5248;

extern const Bitboard RMult[64];
extern const int RShift[64];
extern Bitboard RMask[64];
extern int RAttackIndex[64];
extern Bitboard RAttacks[ROOK_TABLE_SIZE];

extern const Bitboard BMult[64];
extern const int BShift[64];
extern Bitboard BMask[64];
extern int BAttackIndex[64];
extern Bitboard BAttacks[BISHOP_TABLE_SIZE];

// Rows: 1 white pawn step, 2 white pawn captures, 3 black pawn step,
// 4 black pawn captures, 5 knight, 6 king. Row 0 stays empty.
extern Bitboard AttackTables[7][64];
extern Bitboard AttackTablesTo[7][64];

constexpr int AT_WPAWN_STEP = 1;
constexpr int AT_WPAWN_CAPT = 2;
constexpr int AT_BPAWN_STEP = 3;
constexpr int AT_BPAWN_CAPT = 4;
constexpr int AT_KNIGHT = 5;
constexpr int AT_KING = 6;

struct Direction {
    int df, dr;
};

// Squares strictly between two squares on a common line, else empty; for pin tests.
extern Bitboard Between[64][64];

extern const Direction RookDirections[4];
extern const Direction BishopDirections[4];

inline Bitboard rook_attacks(int sq, Bitboard occ) {
    return RAttacks[RAttackIndex[sq] + (((occ & RMask[sq]) * RMult[sq]) >> RShift[sq])];
}

inline Bitboard bishop_attacks(int sq, Bitboard occ) {
    return BAttacks[BAttackIndex[sq] + (((occ & BMask[sq]) * BMult[sq]) >> BShift[sq])];
}

inline Bitboard queen_attacks(int sq, Bitboard occ) { return rook_attacks(sq, occ) | bishop_attacks(sq, occ); }

Bitboard sliding_attacks(int sq, Bitboard block, int count, const Direction* directions, int fmin, int fmax,
                         int rmin, int rmax);
Bitboard index_to_bitboard(int index, Bitboard mask);
void init_sliding_attacks(Bitboard* attacks, int* attack_index, Bitboard* mask, const int* shift,
                          const Bitboard* mult, const Direction* directions);
void init_bitboards();
void init_attack_tables();
