// SPDX-License-Identifier: GPL-3.0-or-later
// Integers read from command text without overflow, for the size and count settings of both
// protocols.
#pragma once

#include <cstdint>
#include <string_view>

struct NumberText {
    bool found = false;       // the text starts (after blanks) with a number
    bool whole = false;       // and holds nothing but blanks after it
    int64_t value = 0;        // beyond the range of int64_t: the nearest bound
    std::string_view digits;  // the number as written, its sign included
};

// Reads an optionally signed integer at the start of text, after blanks. base 10, or 0 for the
// base of C's "%i" (a leading "0x" is hexadecimal, a leading "0" octal).
NumberText read_integer(std::string_view text, int base);

// A plain decimal number, the whole of text but for blanks around it: an optional sign,
// digits, and a fraction after a point ("-12", "30.5"). Beyond the range of int64_t it is the
// nearest bound. False for any other text: an exponent, "inf", "nan", a unit after it.
bool read_decimal(std::string_view text, double& value);
