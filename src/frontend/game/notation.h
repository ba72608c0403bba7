// Coordinate move notation.
#pragma once

#include "board/types.h"

constexpr int MOVE_TEXT_SIZE = 6;

Move move_parser(const char* text, const uint64_t* bindex, int side);
void move2alg(Move move, char* text);
// The move as a word: move2alg's text without the blank that stands for no promotion.
void move_text(Move move, char* text);
void print_movealg(Move move);
void print_debug_movealg(Move move);

// Square number of a two-character name, or -1 when the text names no square.
int parse_square(const char* text);
// Whether a whole word is a move in coordinate notation: two squares and at most a
// promotion letter ("e2e4", "e7e8q"), nothing before or after.
bool is_coordinate_move(const char* word);
