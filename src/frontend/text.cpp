// SPDX-License-Identifier: GPL-3.0-or-later
// Words of a command line.
#include "frontend/text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bytes outside A to Z come back unchanged, whatever the locale.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool is_blank_line(const char* text) {
    while (*text && is_blank(*text)) text++;
    return *text == 0;
}

std::vector<std::string> split_words(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text;; c++) {
        // The terminator ends a word just as a blank does, so the last word is stored before the
        // return.
        if (*c == 0 || is_blank(*c)) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == 0) return words;
        } else {
            word += *c;
        }
    }
}

bool first_word(const char* text, char* word, size_t size) {
    size_t n = 0;
    while (text[n] && !is_blank(text[n])) {
        // Stores at most size - 1 characters while n counts the whole word: with size 4, "hello"
        // leaves "hel" and n at 5. size must be at least 1.
        if (n + 1 < size) word[n] = text[n];
        n++;
    }
    word[std::min(n, size - 1)] = 0;
    return n > 0;
}

void first_two_words(const char* text, std::string& word, std::string& arg) {
    // Captures text by reference, so the second call resumes where the first stopped.
    auto take = [&text](std::string& into) {
        into.clear();
        while (*text && is_blank(*text)) text++;
        while (*text && !is_blank(*text)) into += *text++;
    };
    take(word);
    take(arg);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

// Stops at the first non-digit ("12ab" gives 12); values out of range saturate at the limits of
// long long.
int64_t to_integer(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }
