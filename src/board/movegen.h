// The three move generators, the mate test and the list order.
#pragma once

#include "board/types.h"

constexpr int CASTLE_SCORE = 10000;
constexpr int EN_PASSANT_SCORE = 1500;
constexpr int KILLER1_SCORE = 32000;
constexpr int KILLER2_SCORE = 31999;
constexpr int COUNTER_SCORE = 31998;

int genmoves_general(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move);
int genmoves_attacks(Move* moves, int side, Move last_move);
int genmoves_quiet(Bitboard* board, uint64_t* bindex, Move* moves, int side, Move last_move, int ply);

// The moves the quiet list scores first, in that order (KILLER1_SCORE, KILLER2_SCORE,
// COUNTER_SCORE), as identities; a move only once, at its first place. Read once per node:
// the search below it may change the tables.
struct QuietFirst {
    Move killer1, killer2, counter;
};
QuietFirst quiet_first_moves(int ply, Move last_move);
int genmoves_quiet(Bitboard* board, uint64_t* bindex, Move* moves, int side, const QuietFirst& first);
// Whether genmoves_quiet lists a move of this identity for side here (castling is not scored
// as a killer and does not count).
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
