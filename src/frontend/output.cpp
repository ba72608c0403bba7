// Comment output.
#include "frontend/output.h"

#include <cstdio>

#include "frontend/notation.h"

bool mute_comments = false;

void comment_line(const char* text) {
    if (!mute_comments) std::fputs(text, stdout);
}

void print_book_move(Move move) {
    if (mute_comments) return;
    std::fputs("# Bookmove:", stdout);
    print_movealg(move);
}
