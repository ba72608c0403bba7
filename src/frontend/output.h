// SPDX-License-Identifier: GPL-3.0-or-later
// Comment lines (diagrams, book messages) go through here, so another protocol can mute them.
#pragma once

#include "board/types.h"
#include "book/book.h"

// Set when the protocol in use has no comment lines; they are then dropped.
extern bool mute_comments;

void comment_line(const char* text);
void print_book_move(Move move);
// The board diagram.
void print_board();
// The book's notes as comment lines; registered at start-up.
void print_book_note(BookNote note, uint64_t key, Move move);
