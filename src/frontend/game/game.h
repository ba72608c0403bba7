// SPDX-License-Identifier: GPL-3.0-or-later
// The game the protocols play: a new one, the legality of a user's move, and a move played
// onto it. Both protocols call these; the record of its moves is frontend/game_record.h.
#pragma once

#include "board/types.h"
#include "frontend/game/game_record.h"

// Sets up fen as a new game: an empty table, no moves, force mode off. The board is not shown.
void new_game(const char* fen);
// Sizes the table from max_mem_mb and empties it (a new game, an option, a test position),
// once the helpers of the last search, which may still store after its answer, are idle.
void reset_table();

// The legal move of the position that a parsed user move stands for, or 0. An opponent's
// castling is judged by the rules of chess, not by the generators' stricter conditions.
Move legal_user_move(Move parsed);
// The legal move a user's text names, or 0: the text is two squares and at most a promotion
// letter ("e2e4", "e7e8q"; in a Chess960 game castling is the king taking its rook, "e1h1"),
// or castling as "O-O" / "O-O-O"; anything after them makes it no move at all.
Move user_move_from_text(const char* text);
