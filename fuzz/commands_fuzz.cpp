// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: arbitrary bytes read by the command loop, as a front end or a person sends them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "book/book.h"
#include "frontend/commands.h"
#include "fuzz_support.h"

namespace {

// A small book as book.bin, and an EPD file at a fixed path "test" can name, so both paths
// have something to read. The working directory stays as it is: corpus paths are relative.
constexpr const char* EPD_PATH = "/tmp/quill-fuzz.epd";

void make_inputs() {
    // two entries for the start position (key 463b96181691fc9c): e2e4 weight 2, d2d4 weight 1
    static const unsigned char book[] = {
        0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c, 0x03, 0x1c, 0x00, 0x02, 0, 0, 0, 0,
        0x46, 0x3b, 0x96, 0x18, 0x16, 0x91, 0xfc, 0x9c, 0x02, 0xdb, 0x00, 0x01, 0, 0, 0, 0,
    };
    BookFile = std::tmpfile();
    if (BookFile) std::fwrite(book, 1, sizeof book, BookFile);
    if (FILE* f = std::fopen(EPD_PATH, "w")) {
        std::fputs("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm a1a8; id \"mate\";\n", f);
        std::fputs("8/8/8/8/8/8/8/8 w - - id \"no bm\";\n", f);
        std::fclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_start_up();
    make_inputs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz_reset_state();
    // fmemopen reads from a private copy, so the fuzzer's buffer stays untouched
    std::string text(reinterpret_cast<const char*>(data), size);
    FILE* in = fmemopen(text.data(), text.size(), "r");
    if (!in) return 0;
    command_loop(in, true);
    std::fclose(in);
    return 0;
}
