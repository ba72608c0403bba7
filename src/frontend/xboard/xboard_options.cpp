// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of "feature option" and "option": the strength levels, the book, the table.
#include "frontend/xboard/xboard_options.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "frontend/game/game.h"
#include "frontend/number_text.h"
#include "frontend/settings.h"
#include "frontend/text.h"
#include "frontend/xboard/xboard_reply.h"
#include "search/strength.h"
#include "search/style.h"

namespace {

// Keeps the option settings in one table that both the announcement and the command read, so a new
// row is announced and settable at once. Each row renders its present value through declaration
// and changes it through set. print_option_features walks all the rows, while cmd_option splits
// its text at "=", finds the row by name and turns a false from set into a refusal.
struct XboardOption {
    const char* name;
    std::string (*declaration)();  // what follows the name in the feature line
    // Sets the value; false when it cannot be taken (then nothing changed).
    bool (*set)(const std::string& value);
};

std::string check_declaration(bool value) { return value ? "-check 1" : "-check 0"; }

// A check's value as xboard sends it (1 or 0), or as a person may type it (true or false).
bool read_check(const std::string& value, bool& into) {
    // The target is written only on a match, so a refused text leaves the setting as it was.
    if (value == "1" || equal_ignoring_case(value, "true")) into = true;
    else if (value == "0" || equal_ignoring_case(value, "false")) into = false;
    else return false;
    return true;
}

bool set_elo(const std::string& value) {
    const NumberText n = read_integer(value, 10);
    if (!n.found || !n.whole) return false;
    // Clamped while still 64 bits wide, so a huge number lands on the nearest bound instead of
    // wrapping in the int.
    strength_elo = int(std::clamp<int64_t>(n.value, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO));
    // A difference means the clamp moved the value: it is still accepted, and the note quotes the
    // digits read.
    if (strength_elo != n.value)
        note_setting("UCI_Elo: " + std::string(n.digits) + (n.value < strength_elo ? " is below " : " is above ") +
                     std::to_string(strength_elo) + ", set to " + std::to_string(strength_elo));
    return true;
}

const XboardOption OPTIONS[] = {
    {"UCI_LimitStrength", [] { return check_declaration(strength_limited); },
     [](const std::string& value) { return read_check(value, strength_limited); }},
    {"UCI_Elo",
     [] {
         // The order is the present value, then the minimum, then the maximum.
         return "-spin " + std::to_string(strength_elo) + " " + std::to_string(STRENGTH_MIN_ELO) + " " +
                std::to_string(STRENGTH_MAX_ELO);
     },
     set_elo},
    {"OwnBook", [] { return check_declaration(own_book); },
     [](const std::string& value) { return read_check(value, own_book); }},
    {"Clear Hash", [] { return std::string("-button"); },
     [](const std::string&) {
         reset_table();
         return true;
     }},
    {"Style", [] { return std::string("-combo Classic /// Full"); },
     [](const std::string& value) { return style_from_name(value, search_style); }},
};

}  // namespace

void print_option_features() {
    for (const XboardOption& o : OPTIONS) std::printf("feature option=\"%s %s\"\n", o.name, o.declaration().c_str());
}

Next cmd_option(const char* line, const char* args) {
    std::string text = args;
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    const size_t eq = text.find('=');
    // Without "=", eq is npos and the whole text is the name. "OwnBook =1" gives the name
    // "OwnBook" and the value "1"; a later "=" stays in the value.
    std::string name = text.substr(0, eq);
    while (!name.empty() && is_blank(name.back())) name.pop_back();
    const std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    for (const XboardOption& o : OPTIONS) {
        if (!equal_ignoring_case(name, o.name)) continue;
        // A button is known by its declaration and may come without "=". Any other option lacking
        // it is refused before its setter runs.
        const bool button = o.declaration() == "-button";
        if ((eq == std::string::npos && !button) || !o.set(value)) return refuse_argument(line);
        return Next::Continue;
    }
    return refuse_command("unknown option", line);
}
