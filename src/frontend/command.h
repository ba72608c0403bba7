// SPDX-License-Identifier: GPL-3.0-or-later
// What a command of the loop is: its word, its handler and its help line.
#pragma once

#include <cstddef>

constexpr int LINE_SIZE = 256;  // 255 characters and the terminator
constexpr int WORD_SIZE = 256;

enum class Next { Continue, End };

using Handler = Next (*)(const char* line, const char* args);

struct Command {
    const char* word;
    bool contains;  // containment match; otherwise the whole word must equal it
    Handler run;
    const char* help;  // the one line "help" prints for it
};
