// SPDX-License-Identifier: GPL-3.0-or-later
// Binary search of the book file by key, then the entry of the highest weight.
#include "book/book.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "book/polyglot_key.h"
#include "platform/sort.h"

namespace {

// Turns a position into an opening move. book_move hashes the position, find_key locates the first
// entry with that key, the equal-keyed entries after it are collected, and the heaviest is
// translated into the move word. Lookups share the handle BookFile and its file position, so each
// run of reads starts with a seek. The search relies on the file being sorted by ascending key.
BookNotePrinter note_printer = nullptr;

void note(BookNote what, uint64_t key, Move move) {
    if (note_printer) note_printer(what, key, move);
}

}  // namespace

void set_book_note_printer(BookNotePrinter printer) { note_printer = printer; }

FILE* BookFile = nullptr;
const BookEntry entry_none = {0, 0, 0, 0};

void book_open() {
    // opening a FIFO or a device would block start-up or read garbage: only a regular file is a book
    std::error_code error;
    // With the error_code overload a missing file yields false instead of an exception, and
    // BookFile ends up null.
    BookFile = std::filesystem::is_regular_file(BOOK_FILE_NAME, error) ? std::fopen(BOOK_FILE_NAME, "rb") : nullptr;
}

void book_close() {
    if (BookFile) std::fclose(BookFile);
    // Null makes a second close harmless and lets book_move report NoFile.
    BookFile = nullptr;
}

int entry_from_file(FILE* file, BookEntry* entry) {
    uint64_t v[4] = {0, 0, 0, 0};
    static const int widths[4] = {8, 2, 2, 4};
    for (int f = 0; f < 4; f++) {
        for (int i = 0; i < widths[f]; i++) {
            int c = std::fgetc(file);
            // A short read returns before anything is stored, so the caller's entry keeps its old
            // contents.
            if (c == EOF) return 1;
            // Most significant byte first: bytes 1 and 2 give 258.
            v[f] = (v[f] << 8) | uint64_t(c);
        }
    }
    entry->key = v[0];
    entry->move = uint16_t(v[1]);
    entry->weight = uint16_t(v[2]);
    entry->learn = uint32_t(v[3]);
    return 0;
}

namespace {

// Reads entry n; a failed read leaves a key that cannot match.
void read_entry(FILE* file, long n, uint64_t key, BookEntry* entry) {
    if (std::fseek(file, n * BOOK_ENTRY_BYTES, SEEK_SET) != 0 || entry_from_file(file, entry) != 0) {
        *entry = entry_none;
        // Differs from key even when the addition wraps to 0.
        entry->key = key + 1;
    }
}

}  // namespace

long find_key(FILE* file, uint64_t key, BookEntry* entry) {
    // Fails when the file is shorter than one entry.
    if (std::fseek(file, -BOOK_ENTRY_BYTES, SEEK_END) != 0) {
        *entry = entry_none;
        entry->key = key + 1;
        return -1;
    }
    long last = std::ftell(file) / BOOK_ENTRY_BYTES;
    long first = -1;
    read_entry(file, last, key, entry);
    BookEntry middle_entry;
    // Entries up to first have smaller keys (-1 means none yet), and entry mirrors the record at
    // last. Keys 5, 7, 7, 9 searched for 7: middle 1 sets last to 1, middle 0 sets first to 0, and
    // 1 is returned.
    while (last - first != 1) {
        long middle = (first + last) / 2;
        read_entry(file, middle, key, &middle_entry);
        if (middle_entry.key < key) {
            first = middle;
        } else {
            last = middle;
            *entry = middle_entry;
        }
    }
    // If every key is smaller this is still the final entry, so the caller must compare the key
    // itself.
    return last;
}

int cmp_book_move_desc(const BookEntry* a, const BookEntry* b) { return int(b->weight) - int(a->weight); }

Move bookmove_to_quillmove(const Bitboard* board, const uint64_t* bindex, int entry_move) {
    if (entry_move == 0) return 0;
    // 796 is 12 * 64 + 28: from 12, to 28, no promotion.
    int from = (entry_move >> 6) & 63, to = entry_move & 63, promotion = (entry_move >> 12) & 7;
    static const int promotion_codes[8] = {EMPTY, KNIGHT, BISHOP, ROOK, QUEEN, EMPTY, EMPTY, EMPTY};
    const int mover = int(bindex[from]);

    // castling is written as the king taking its own rook
    if (mover == KING && (std::abs(from - to) == 3 || std::abs(from - to) == 4)) {
        // An ordinary king step changes the index by 1, 7, 8 or 9, so 3 or 4 marks castling.
        if (from == 4 && to == 7) to = 6;
        else if (from == 4 && to == 0) to = 2;
        else if (from == 60 && to == 63) to = 62;
        else if (from == 60 && to == 56) to = 58;
        return make_move(from, to, to, KING, KING, EMPTY, 0);
    }

    const int arriving = (mover == PAWN && promotion != 0) ? promotion_codes[promotion] : mover;
    int capture = to, captured = int(bindex[to]);
    // A pawn changing file onto an empty square is en passant: White's 36 to 43 captures on 35.
    if (mover == PAWN && file_of(from) != file_of(to) && bindex[to] == EMPTY) {
        const bool white = (board[WHITE] >> from) & 1;
        const int behind = white ? to - 8 : to + 8;
        if (behind >= 0 && behind < 64) {
            capture = behind;
            captured = PAWN;
        }
    }
    return make_move(from, to, capture, mover, arriving, captured, 0);
}

Move book_move(Bitboard* board, uint64_t* bindex, int side, Move last_move) {
    const uint64_t key = book_gen_key(board, side, last_move);
    if (!BookFile) {
        note(BookNote::NoFile, key, 0);
        return 0;
    }
    BookEntry entries[BOOK_MAX_ENTRIES];
    long index = find_key(BookFile, key, &entries[0]);
    if (entries[0].key != key) {
        note(BookNote::NoEntry, key, 0);
        return 0;
    }
    int count = 1;
    if (std::fseek(BookFile, (index + 1) * BOOK_ENTRY_BYTES, SEEK_SET) == 0) {
        while (count < BOOK_MAX_ENTRIES && entry_from_file(BookFile, &entries[count]) == 0 &&
               entries[count].key == key)
            count++;
    }
    array_sort(entries, entries + count, [](const BookEntry& a, const BookEntry& b) { return a.weight > b.weight; });

    const Move move = bookmove_to_quillmove(board, bindex, entries[0].move);
    // The heaviest entry comes first after the sort, so zero here means all weights are zero: no
    // move, and no note.
    if (entries[0].weight == 0) return 0;
    note(BookNote::Chosen, key, move);
    return move_id(move);
}
