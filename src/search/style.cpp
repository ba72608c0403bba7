// SPDX-License-Identifier: GPL-3.0-or-later
// The style setting and what each style searches with.
#include "search/style.h"

#include <algorithm>
#include <cctype>

#include "search/alphabeta.h"
#include "search/full_search.h"

// style_from_name matches against these same strings, so a spelling changed here changes the
// accepted input too.
const char* style_name(Style style) { return style == Style::Full ? "Full" : "Classic"; }

bool style_from_name(const std::string& name, Style& style) {
    auto same = [&](const std::string& a, const std::string& b) {
        // The sizes are compared first because std::equal gets no end for b and would read past a
        // shorter one.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // tolower is undefined for negative char values, hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // A new style must join this list to be found by name.
    for (Style s : {Style::Classic, Style::Full})
        if (same(name, style_name(s))) {
            style = s;
            return true;
        }
    return false;
}

ChildSearch child_search(Style style) { return style == Style::Full ? full_root_child : alphabeta; }
