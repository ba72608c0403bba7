// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: an arbitrary book file looked up from a position given as a FEN text.
// Input: the FEN up to the first newline (none: the start position), then the book's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "board/movegen.h"
#include "book/book.h"
#include "frontend/game/fen.h"
#include "frontend/xboard/xboard.h"
#include "fuzz_support.h"

namespace {

FILE* book_file = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_start_up();
    // a real file, so seeks and reads behave as they do on book.bin
    book_file = std::tmpfile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!book_file) return 0;
    fuzz_reset_state();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string fen = newline == std::string::npos ? std::string(START_FEN) : input.substr(0, newline);
    const std::string book = newline == std::string::npos ? input : input.substr(newline + 1);

    if (ftruncate(fileno(book_file), 0) != 0) return 0;
    std::rewind(book_file);
    std::fwrite(book.data(), 1, book.size(), book_file);
    std::fflush(book_file);
    BookFile = book_file;

    fuzz_set_position(fen.c_str());
    book_move(BOARD, BINDEX, SOM, last_move);

    // every entry's move converted on this position, and the search for each entry's key
    std::rewind(book_file);
    BookEntry e;
    for (int n = 0; n < 64 && entry_from_file(book_file, &e) == 0; n++) {
        bookmove_to_quillmove(BOARD, BINDEX, e.move);
        BookEntry found;
        const long pos = std::ftell(book_file);
        for (uint64_t key : {e.key, e.key - 1, e.key + 1}) find_key(book_file, key, &found);
        std::fseek(book_file, pos, SEEK_SET);
    }
    BookEntry found;
    for (uint64_t key : {uint64_t(0), ~uint64_t(0)}) find_key(book_file, key, &found);
    BookFile = nullptr;
    return 0;
}
