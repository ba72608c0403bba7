// Comment lines (diagrams, book messages) go through here, so another protocol can mute them.
#pragma once

#include "board/types.h"

// Set when the protocol in use has no comment lines; they are then dropped.
extern bool mute_comments;

void comment_line(const char* text);
void print_book_move(Move move);
