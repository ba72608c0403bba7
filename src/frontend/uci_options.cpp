// The UCI options: what the handshake announces and what "setoption" sets.
#include "frontend/uci_options.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_input.h"
#include "frontend/text.h"
#include "frontend/xboard.h"
#include "search/limits.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

// One static table serves both directions of the option exchange: the handshake prints its
// entries, and "setoption" looks a name up in it and hands the value text to that entry's setter.
// The setters write variables shared with the rest of the engine, and numbers are clamped to the
// announced bounds first. Hash, Clear Hash and Threads also call into the table or thread code at
// once. An unknown name changes nothing and prints nothing.
bool ponder_option = false;  // the front end may send "go ponder"; it changes nothing here

// The options, as the handshake announces them and "setoption" sets them; a button has no value.
struct UciOption {
    const char* name;
    std::string declaration;  // what follows "option name NAME "
    void (*set)(const std::string& value);
};

// On any other text into keeps its old value; the setters below drop the result, so "OwnBook" with
// "maybe" leaves the book setting alone.
bool parse_check(const std::string& value, bool& into) {
    if (equal_ignoring_case(value, "true")) into = true;
    else if (equal_ignoring_case(value, "false")) into = false;
    else return false;
    return true;
}

// Built on the first call and then reused. The setters capture nothing, which lets them convert to
// the plain function pointer in UciOption.
const std::vector<UciOption>& uci_options() {
    static const std::vector<UciOption> options = {
        {"Hash",
         "type spin default " + std::to_string(DEFAULT_MAX_MEM_MB) + " min " + std::to_string(MIN_MEM_MB) + " max " +
             std::to_string(MAX_MEM_MB),
         [](const std::string& value) {
             // Without a value the size stays and the table is not initialised again.
             if (value.empty()) return;
             max_mem_mb = int(std::clamp(to_integer(value), MIN_MEM_MB, MAX_MEM_MB));
             init_tt();
         }},
        {"Clear Hash", "type button", [](const std::string&) { init_tt(); }},
        {"OwnBook", "type check default true", [](const std::string& value) { parse_check(value, own_book); }},
        {"Threads", "type spin default 1 min 1 max " + std::to_string(MAX_SEARCH_THREADS),
         [](const std::string& value) {
             if (value.empty()) return;
             // Clamped as 64 bits before the cast, so a huge number gives the maximum instead of
             // wrapping; 0 gives 1.
             max_cores = int(std::clamp<int64_t>(to_integer(value), 1, MAX_SEARCH_THREADS));
             set_search_threads(max_cores);
         }},
        {"MultiPV", "type spin default 1 min 1 max " + std::to_string(MAX_MULTI_PV),
         [](const std::string& value) {
             if (!value.empty()) search_multipv = int(std::clamp<int64_t>(to_integer(value), 1, MAX_MULTI_PV));
         }},
        {"Ponder", "type check default false", [](const std::string& value) { parse_check(value, ponder_option); }},
        {"UCI_LimitStrength", "type check default false",
         [](const std::string& value) { parse_check(value, strength_limited); }},
        {"UCI_Elo",
         "type spin default " + std::to_string(STRENGTH_MAX_ELO) + " min " + std::to_string(STRENGTH_MIN_ELO) +
             " max " + std::to_string(STRENGTH_MAX_ELO),
         [](const std::string& value) {
             if (!value.empty())
                 strength_elo = int(std::clamp<int64_t>(to_integer(value), STRENGTH_MIN_ELO, STRENGTH_MAX_ELO));
         }},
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
    // Null until the first keyword, so stray words before it are dropped. "setoption name Clear
    // Hash" collects "Clear Hash", joined by one space, and an empty value.
    std::string* into = nullptr;
    for (size_t i = 1; i < words.size(); i++) {
        if (words[i] == "name") into = &name;
        else if (words[i] == "value") into = &value;
        else if (into) *into += (into->empty() ? "" : " ") + words[i];
    }
    for (const UciOption& o : uci_options())
        if (equal_ignoring_case(name, o.name)) o.set(value);
}
