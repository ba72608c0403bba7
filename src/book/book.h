// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup of the highest-weighted move of a position in a Polyglot book file.
#pragma once

#include <cstdio>

#include "board/types.h"

/*
 * A book entry on disk is 16 bytes, big-endian:
 *   bytes 0-7 key, 8-9 move, 10-11 weight, 12-15 learn.
 * Move bits: 0-2 target file, 3-5 target rank, 6-8 start file, 9-11 start rank,
 * 12-14 promotion (0 none, 1 knight, 2 bishop, 3 rook, 4 queen). Castling is king takes rook.
 */
struct BookEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
    uint32_t learn;
};

constexpr int BOOK_ENTRY_BYTES = 16;
constexpr int BOOK_MAX_ENTRIES = 100;
constexpr const char* BOOK_FILE_NAME = "book.bin";

extern FILE* BookFile;
extern const BookEntry entry_none;

void book_open();
void book_close();
int entry_from_file(FILE* file, BookEntry* entry);
long find_key(FILE* file, uint64_t key, BookEntry* entry);
int cmp_book_move_desc(const BookEntry* a, const BookEntry* b);
Move bookmove_to_quillmove(const Bitboard* board, const uint64_t* bindex, int entry_move);
Move book_move(Bitboard* board, uint64_t* bindex, int side, Move last_move);

// What book_move tells the user: no book file, no entry for the key, the move it chose. The
// front end registers the printer; none registered: nothing is told.
enum class BookNote { NoFile, NoEntry, Chosen };
using BookNotePrinter = void (*)(BookNote note, uint64_t key, Move move);
void set_book_note_printer(BookNotePrinter printer);
