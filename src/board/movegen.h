// SPDX-License-Identifier: GPL-3.0-or-later
// The three move generators, the mate test and the list order.
//
// The board's one arrow up to a higher room: the move scores here, and the evaluation sums
// make/unmake keep (makemove.h), read the evaluation's constant tables (eval/tables.h). The
// order a search tries the moves in, killers and all, is the search's own.
#pragma once

#include "board/types.h"

constexpr int CASTLE_SCORE = 10000;
constexpr int EN_PASSANT_SCORE = 1500;

int genmoves_general(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move);
// The same list before its sort: sort_moves makes it genmoves_general's.
int genmoves_general_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move);
// genmoves_general_unsorted's list in two parts, each in its order: the loud moves (captures,
// en passant, pushes to the last rank) and the rest (the other pushes and piece moves,
// castling). A search that cuts off among the first need not generate the second.
int genmoves_loud_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move);
int genmoves_rest_unsorted(Bitboard* board, uint64_t* bindex, Move* moves, int side);
int genmoves_attacks(Move* moves, int side, Move last_move);
// The non-captures: pushes to the last rank and castling included, pseudo-legal, each scored
// by the piece-square tables alone.
int genmoves_quiet(const Bitboard* board, const uint64_t* bindex, Move* moves, int side);
// The same list as generated, for a caller that scores some of its moves anew and sorts it.
int genmoves_quiet_unsorted(const Bitboard* board, const uint64_t* bindex, Move* moves, int side);
// Whether genmoves_quiet lists a move of this identity for side here (castling does not
// count: a search keeps it at its own score, never puts it first as a killer).
bool generates_quiet(const Bitboard* board, const uint64_t* bindex, int side, Move id);
int checkmate(Bitboard* board, uint64_t* bindex, int side, Move last_move, int incheck);
int cmp_move_desc(const Move* a, const Move* b);

// The number of moves genmoves_general would return, without building or sorting them.
int count_legal_moves(Bitboard* board, uint64_t* bindex, int side, Move last_move);
// Whether side has a legal move at all; stops at the first.
bool has_legal_move(Bitboard* board, uint64_t* bindex, int side, Move last_move);

// Highest score first, ties in the same order with every standard library (platform/sort.h).
// Up to STABLE_SORT_MAX moves, ties keep the order of the list, so the list may be taken
// best-first instead, move by move, with pick_best.
constexpr int STABLE_SORT_MAX = 16;
void sort_moves(Move* moves, int count);
// Brings the first of the highest-scored moves of moves[from, count) to from, the others
// keeping their order: picked from 0 on, a list comes out as sort_moves leaves it.
void pick_best(Move* moves, int from, int count);
// genmoves_attacks' list as generated, for a caller that picks the moves best-first.
int genmoves_attacks_unsorted(Move* moves, int side, Move last_move);

// Whether move is a castling that the rules of chess allow: the generators castle only under
// stricter conditions, but an opponent's castling must be taken as the rules have it.
bool castling_legal_by_rules(const Bitboard* board, const uint64_t* bindex, int side, Move move);
