// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate move notation.
#pragma once

#include "board/types.h"

constexpr int MOVE_TEXT_SIZE = 6;

Move move_parser(const char* text, const uint64_t* bindex, int side);
void move2alg(Move move, char* text);
// The move as a word: move2alg's text without the blank that stands for no promotion.
void move_text(Move move, char* text);
// The move as xboard reads it: as move_text, but castling in a Chess960 game is "O-O" or
// "O-O-O" (xboard refuses the king's destination square there).
void game_move_text(Move move, char* text);
// "move TEXT" with move2alg's text (its blank included), castling in a Chess960 game as
// game_move_text writes it.
void print_movealg(Move move);
void print_debug_movealg(Move move);

// Square number of a two-character name, or -1 when the text names no square.
int parse_square(const char* text);
// Whether a whole word is a move in coordinate notation: two squares and at most a
// promotion letter ("e2e4", "e7e8q"), nothing before or after.
bool is_coordinate_move(const char* word);
// Whether a word is castling in the notation of the rules: "O-O", "O-O-O" (or with zeros).
bool is_castling_text(const char* word);
// The castling such a word names for side under the rule the generators follow, or 0 when
// there is none to name; whether it is legal is not asked.
Move castling_from_text(const char* word, int side);
