// SPDX-License-Identifier: GPL-3.0-or-later
// Integer reading that saturates instead of overflowing.
#include "frontend/number_text.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "frontend/text.h"

namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than any base used here, so any other character ends the number.
    return 99;
}

}  // namespace

NumberText read_integer(std::string_view text, int base) {
    NumberText n;
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) i++;
    const size_t begin = i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) i++;
    if (base == 0) {
        base = 10;
        if (i < text.size() && text[i] == '0') {
            // The zero itself is left to be read as a digit, so "0" alone still counts as a
            // number, and "08" gives 0 with whole false because 8 is no octal digit.
            base = 8;
            // "0x" counts as hexadecimal only with a digit after it; "0x" alone is the number 0
            if (i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && digit_value(text[i + 2]) < 16) {
                base = 16;
                i += 2;
            }
        }
    }
    // magnitudes are gathered as negatives, which reach the lowest int64_t
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    const size_t first_digit = i;
    for (; i < text.size() && digit_value(text[i]) < base; i++) {
        const int d = digit_value(text[i]);
        // Tests before multiplying, since the overflow itself would be undefined. In base 10,
        // after 922337203685477580 a digit 8 just reaches lowest, while a 9 saturates.
        if (value < (lowest + d) / base) saturated = true;
        // Once saturated the value stays put, but the loop goes on so that digits and whole still
        // cover the entire number.
        if (!saturated) value = value * base - d;
    }
    // A lone sign or blanks leave found false and every other field at its default.
    if (i == first_digit) return n;
    n.found = true;
    if (saturated) n.value = negative ? lowest : std::numeric_limits<int64_t>::max();
    else n.value = negative ? value : value == lowest ? std::numeric_limits<int64_t>::max() : -value;
    // A view into the caller's text, valid only as long as that text is.
    n.digits = text.substr(begin, i - begin);
    while (i < text.size() && is_blank(text[i])) i++;
    n.whole = i == text.size();
    return n;
}

// On false, value is left as it was.
bool read_decimal(std::string_view text, double& value) {
    size_t i = 0;
    while (i < text.size() && is_blank(text[i])) i++;
    const size_t begin = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) i++;
    // Counted on both sides of the point, so "5." and ".5" are numbers but "." and "-" are not.
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) digits++;
    if (i < text.size() && text[i] == '.')
        for (i++; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) digits++;
    const size_t end = i;
    while (i < text.size() && is_blank(text[i])) i++;
    if (digits == 0 || i != text.size()) return false;
    constexpr double bound = double(std::numeric_limits<int64_t>::max());
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    const double read = std::strtod(std::string(text.substr(begin, end - begin)).c_str(), nullptr);
    // A number too long for a double reads as infinity and is brought back to the bound here.
    value = read > bound ? bound : read < -bound ? -bound : read;
    return true;
}
