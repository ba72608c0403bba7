// SPDX-License-Identifier: GPL-3.0-or-later
// Squares, sides, piece codes, the position record and the 64-bit move word.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Move = uint64_t;

constexpr int WHITE = 0;
constexpr int BLACK = 1;

constexpr int PAWN = 2;
constexpr int KNIGHT = 3;
constexpr int BISHOP = 4;
constexpr int ROOK = 5;
constexpr int QUEEN = 6;
constexpr int KING = 7;
constexpr int EMPTY = 8;

// BOARD words: 0/1 colour sets, 2..7 piece kinds, 8 the always-zero EMPTY slot.
constexpr int CASTLE_WORD = 9;
constexpr int KEY_WORD = 10;
// the evaluation's per-piece sum, kept up to date by make and unmake (eval/eval_sums.h)
constexpr int EVAL_WORD = 11;
constexpr int BOARD_WORDS = 12;

constexpr int CASTLE_WK = 1;
constexpr int CASTLE_WQ = 2;
constexpr int CASTLE_BK = 4;
constexpr int CASTLE_BQ = 8;

constexpr Bitboard RANK_4 = 0x00000000FF000000ULL;
constexpr Bitboard RANK_5 = 0x000000FF00000000ULL;

constexpr int INF = 32000;
constexpr int MATESCORE = 29000;

constexpr int MAX_MOVES = 256;     // room of every move list
constexpr int MAX_PLY = 1024;      // Hash_Stack and Killers entries

/*
 * The move word:
 *
 *   bits  0- 5  sq_from         square the piece leaves
 *   bits  6-11  sq_to           square it lands on
 *   bits 12-17  sq_capture      square of the captured piece (sq_to except en passant)
 *   bits 18-21  piece_from      code of the moving piece
 *   bits 22-25  piece_to        code on sq_to afterwards (promotion piece)
 *   bits 26-29  piece_captured  code taken, EMPTY when none
 *   bits 30-33  castle_rights   BOARD word 9 before the move
 *   bits 34-49  score           signed 16-bit ordering score
 *   bits 50-63  zero
 *
 * The low 30 bits are the move identity; the low 34 bits the move proper.
 */
constexpr Move MOVE_ID_MASK = 0x3FFFFFFFULL;
constexpr Move MOVE_PROPER_MASK = 0x3FFFFFFFFULL;
constexpr int SCORE_SHIFT = 34;

constexpr inline int sq_from(Move m) { return int(m & 63); }
constexpr inline int sq_to(Move m) { return int((m >> 6) & 63); }
constexpr inline int sq_capture(Move m) { return int((m >> 12) & 63); }
constexpr inline int piece_from(Move m) { return int((m >> 18) & 15); }
constexpr inline int piece_to(Move m) { return int((m >> 22) & 15); }
constexpr inline int piece_captured(Move m) { return int((m >> 26) & 15); }
constexpr inline int castle_rights(Move m) { return int((m >> 30) & 15); }
constexpr inline int16_t move_score(Move m) { return int16_t(uint16_t((m >> SCORE_SHIFT) & 0xFFFF)); }
constexpr inline Move move_id(Move m) { return m & MOVE_ID_MASK; }

constexpr inline Move make_move(int from, int to, int capture, int pfrom, int pto, int pcap, int rights) {
    return Move(from) | Move(to) << 6 | Move(capture) << 12 | Move(pfrom) << 18 | Move(pto) << 22 |
           Move(pcap) << 26 | Move(rights & 15) << 30;
}

// Replaces the score field; bits 34-63 of the result hold only the 16-bit pattern.
constexpr inline Move with_score(Move m, int score) {
    return (m & MOVE_PROPER_MASK) | Move(uint16_t(score)) << SCORE_SHIFT;
}

constexpr inline Move with_rights(Move m, int rights) {
    return (m & ~(Move(15) << 30)) | Move(rights & 15) << 30;
}

constexpr inline bool is_double_push(Move m) {
    return piece_from(m) == PAWN && (sq_to(m) ^ sq_from(m)) == 16;
}

constexpr inline bool is_queen_promotion(Move m) { return piece_from(m) == PAWN && piece_to(m) == QUEEN; }

static_assert(sq_from(make_move(12, 28, 28, PAWN, PAWN, EMPTY, 15)) == 12);
static_assert(sq_to(make_move(12, 28, 28, PAWN, PAWN, EMPTY, 15)) == 28);
static_assert(castle_rights(make_move(12, 28, 28, PAWN, PAWN, EMPTY, 15)) == 15);
static_assert(move_score(with_score(0, -5)) == -5);
static_assert((with_score(0, -5) >> SCORE_SHIFT) == 0xFFFB);
static_assert((make_move(4, 6, 6, KING, KING, EMPTY, 0) & 0x3FFC0000ULL) == 0x21DC0000ULL);
static_assert((make_move(36, 43, 35, PAWN, PAWN, PAWN, 0) & 0x3FFC0000ULL) == 0x8880000ULL);

// The position of the program and the game record. Every search thread has its own position,
// key stack, ply and node counter (the command loop's are the game's: a helper still ending its
// search may read its own while the game goes on); SOM is the game's, shared. Declared
// constinit: with no dynamic initialization possible, a use reaches the variable directly, with
// no per-use test for an initializer to call (which in wasm also kept values out of locals).
extern constinit thread_local Bitboard BOARD[BOARD_WORDS];
extern constinit thread_local uint64_t BINDEX[64];
extern int SOM;
extern constinit thread_local int PLY;
extern constinit thread_local uint64_t Hash_Stack[MAX_PLY];
extern constinit thread_local uint64_t NODECOUNT;

constexpr inline bool is_piece(int code) { return code >= PAWN && code <= KING; }

constexpr inline int file_of(int sq) { return sq & 7; }
constexpr inline int rank_of(int sq) { return sq >> 3; }
