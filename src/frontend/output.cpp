// SPDX-License-Identifier: GPL-3.0-or-later
// Comment output.
#include "frontend/output.h"

#include <cinttypes>
#include <cstdio>

#include "frontend/game/notation.h"

// Prints comment lines, book notes and the board diagram to stdout, and holds the flag that
// silences them. print_book_note turns a note into text for comment_line, or hands a chosen move
// to print_book_move. That function and print_board test the flag themselves, because they write
// to stdout without passing through comment_line.
bool mute_comments = false;

void comment_line(const char* text) {
    if (!mute_comments) std::fputs(text, stdout);
}

void print_book_note(BookNote note, uint64_t key, Move move) {
    switch (note) {
        case BookNote::NoFile: return comment_line("# no book.bin found\n");
        case BookNote::NoEntry: {
            char text[64];
            std::snprintf(text, sizeof text, "# No Scuh Book-KEY: %" PRIu64 "\n", key);
            return comment_line(text);
        }
        case BookNote::Chosen: return print_book_move(move);
    }
}

void print_book_move(Move move) {
    if (mute_comments) return;
    std::fputs("# Bookmove:", stdout);
    print_movealg(move);
}

void print_board() {
    if (mute_comments) return;
    static const char white_pieces[] = "  PNBRQK-";
    static const char black_pieces[] = "  pnbrqk-";
    // Room for nine lines of 16 characters and the terminator; the heading takes 15 and each rank
    // at least 12.
    char text[16 * 9 + 1];
    int n = std::snprintf(text, sizeof text, "###ABCDEFGH###\n");
    for (int rank = 7; rank >= 0; rank--) {
        n += std::snprintf(text + n, sizeof text - size_t(n), "#%i ", rank + 1);
        for (int file = 0; file < 8; file++) {
            int sq = file + 8 * rank;
            int code = int(BINDEX[sq]);
            // Keeps the index inside the two letter strings whatever BINDEX holds.
            if (code < PAWN || code > EMPTY) code = EMPTY;
            char c = '-';
            // The colour comes from the side's bitboard and the letter from BINDEX; a square in
            // neither bitboard stays '-'.
            if ((BOARD[WHITE] >> sq) & 1) c = white_pieces[code];
            else if ((BOARD[BLACK] >> sq) & 1) c = black_pieces[code];
            text[n++] = c;
        }
        text[n++] = '\n';
        text[n] = 0;
    }
    std::fputs(text, stdout);
    std::fflush(stdout);
}
