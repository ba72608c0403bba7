// SPDX-License-Identifier: GPL-3.0-or-later
// Words of a command line: the one blank test, the ways the commands take their words, and
// the one case-free compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Whether text holds nothing but blanks.
bool is_blank_line(const char* text);
// The blank-separated words of text.
std::vector<std::string> split_words(const char* text);
// The first word of text, cut to the buffer; false when there is none.
bool first_word(const char* text, char* word, size_t size);
// Words 0 and 1 of text (empty when missing).
void first_two_words(const char* text, std::string& word, std::string& arg);
// Equal but for the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);
// The leading integer of text (0 when there is none).
int64_t to_integer(const std::string& text);
