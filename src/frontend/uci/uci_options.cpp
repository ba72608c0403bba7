// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI options: what the handshake announces and what "setoption" sets.
#include "frontend/uci/uci_options.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/commands.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/game.h"
#include "frontend/number_text.h"
#include "frontend/table_size.h"
#include "frontend/text.h"
#include "frontend/settings.h"
#include "search/limits.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/tt.h"

int move_overhead_ms = DEFAULT_MOVE_OVERHEAD_MS;

namespace {

bool ponder_option = false;  // the front end may send "go ponder"; it changes nothing here

// The options, as the handshake announces them and "setoption" sets them; a button has no value.
struct UciOption {
    const char* name;
    std::string declaration;  // what follows "option name NAME "
    void (*set)(const std::string& value);
};

void say(const std::string& text) { std::fputs(("info string " + text + "\n").c_str(), stdout); }

// A check's value, "true" or "false" in any case; anything else leaves it as it was and says so.
void set_check(const char* name, const std::string& value, bool& into) {
    if (equal_ignoring_case(value, "true")) into = true;
    else if (equal_ignoring_case(value, "false")) into = false;
    else say(std::string(name) + ": " + (value.empty() ? "no value" : value + " is not true or false") + ", left at " +
             (into ? "true" : "false"));
}

// A spin's value read as a whole number; when it is not one the option keeps its value, and
// says so.
bool spin_number(const char* name, const std::string& value, int64_t current, NumberText& n) {
    n = read_integer(value, 10);
    if (n.found && n.whole) return true;
    say(std::string(name) + ": " + (value.empty() ? "no value" : value + " is not a number") + ", left at " +
        std::to_string(current));
    return false;
}

// "Hash: 0 is below 1, set to 1": a value outside the bounds takes the nearest one.
void say_bound_taken(const char* name, const NumberText& n, int64_t taken, const char* why = "") {
    say(std::string(name) + ": " + std::string(n.digits) + (n.value < taken ? " is below " : " is above ") +
        std::to_string(taken) + why + ", set to " + std::to_string(taken));
}

// A spin's value into an int option, the nearest bound taken outside the bounds; false when the
// value is no number and the option keeps its value.
bool set_spin(const char* name, const std::string& value, int64_t min, int64_t max, int& into) {
    NumberText n;
    if (!spin_number(name, value, into, n)) return false;
    const int64_t taken = std::clamp(n.value, min, max);
    if (taken != n.value) say_bound_taken(name, n, taken);
    into = int(taken);
    return true;
}

// Hash: within the spin's bounds and what this machine can give.
void set_hash(const std::string& value) {
    NumberText n;
    if (!spin_number("Hash", value, max_mem_mb, n)) return;
    const TableSize size = table_size_for(n.value);
    if (size.limit != SizeLimit::None)
        say_bound_taken("Hash", n, size.mb, size.limit == SizeLimit::Machine ? ", what this machine can give" : "");
    max_mem_mb = int(size.mb);
    reset_table();
}

const std::vector<UciOption>& uci_options() {
    static const std::vector<UciOption> options = {
        {"Hash",
         "type spin default " + std::to_string(DEFAULT_MAX_MEM_MB) + " min " + std::to_string(MIN_MEM_MB) + " max " +
             std::to_string(MAX_MEM_MB),
         set_hash},
        {"Clear Hash", "type button", [](const std::string&) { reset_table(); }},
        {"OwnBook", "type check default true", [](const std::string& value) { set_check("OwnBook", value, own_book); }},
        {"Threads", "type spin default 1 min 1 max " + std::to_string(MAX_SEARCH_THREADS),
         [](const std::string& value) {
             if (set_spin("Threads", value, 1, MAX_SEARCH_THREADS, max_cores)) set_search_threads(max_cores);
         }},
        {"MultiPV", "type spin default 1 min 1 max " + std::to_string(MAX_MULTI_PV),
         [](const std::string& value) { set_spin("MultiPV", value, 1, MAX_MULTI_PV, search_multipv); }},
        {"Ponder", "type check default false", [](const std::string& value) { set_check("Ponder", value, ponder_option); }},
        {"Move Overhead",
         "type spin default " + std::to_string(DEFAULT_MOVE_OVERHEAD_MS) + " min 0 max " +
             std::to_string(MAX_MOVE_OVERHEAD_MS),
         [](const std::string& value) { set_spin("Move Overhead", value, 0, MAX_MOVE_OVERHEAD_MS, move_overhead_ms); }},
        {"Style", "type combo default Classic var Classic var Full",
         [](const std::string& value) {
             if (!style_from_name(value, search_style))
                 say("Style: " + (value.empty() ? std::string("no value") : value + " is not Classic or Full") +
                     ", left at " + style_name(search_style));
         }},
        {"UCI_LimitStrength", "type check default false",
         [](const std::string& value) { set_check("UCI_LimitStrength", value, strength_limited); }},
        {"UCI_Elo",
         "type spin default " + std::to_string(STRENGTH_MAX_ELO) + " min " + std::to_string(STRENGTH_MIN_ELO) +
             " max " + std::to_string(STRENGTH_MAX_ELO),
         [](const std::string& value) { set_spin("UCI_Elo", value, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO, strength_elo); }},
        // the positions set up from now on; "position startpos" stays the standard start
        {"UCI_Chess960", "type check default false",
         [](const std::string& value) { set_check("UCI_Chess960", value, chess960_setups); }},
    };
    return options;
}

}  // namespace

void print_handshake() {
    std::printf("id name %s\n", ENGINE_NAME);
    std::printf("id author the Quill Vesk developers\n");
    for (const UciOption& o : uci_options()) std::printf("option name %s %s\n", o.name, o.declaration.c_str());
    std::printf("uciok\n");
}

// "setoption name NAME [value VALUE]"; names are matched without regard to case.
void uci_setoption(const std::vector<std::string>& words) {
    std::string name, value;
    std::string* into = nullptr;
    for (size_t i = 1; i < words.size(); i++) {
        if (words[i] == "name") into = &name;
        else if (words[i] == "value") into = &value;
        else if (into) *into += (into->empty() ? "" : " ") + words[i];
    }
    for (const UciOption& o : uci_options())
        if (equal_ignoring_case(name, o.name)) return o.set(value);
    say("no such option: " + name);
}
