// Start-up, the banner, the dispatch table and the read loop.
#include "frontend/commands.h"

#include <cctype>
#include <csignal>
#include <cstring>

#include "board/attacks.h"
#include "book/book.h"
#include "frontend/console_tests.h"
#include "frontend/uci.h"
#include "frontend/xboard.h"
#include "search/killers.h"
#include "search/threads.h"
#include "search/tt.h"

int xboard_mode = 0;
int force_mode = 0;
int engine_replied = 0;
Move last_move = 0;
double level_time_per_move = 0.0;
bool position_set = false;

#if defined(_WIN32) || defined(__linux__)
#define QUILL_NAME "Quill Vesk 0210 WZ"
#else
#define QUILL_NAME "Quill Vesk 0210"
#endif

const char* const ENGINE_NAME = QUILL_NAME;

namespace {

Next cmd_quit(const char*, const char*) { return Next::End; }
Next cmd_nothing(const char*, const char*) { return Next::Continue; }

const Command CommandTable[] = {
    {"perft", false, cmd_perft},
    {"hash", false, cmd_hash},
    {"test", false, cmd_test},
    {"xboard", false, cmd_xboard},
    {"protover", true, cmd_protover},
    {"time", false, cmd_time},
    {"otim", false, cmd_otim},
    {"level", false, cmd_level},
    {"new", false, cmd_new},
    {"setboard", false, cmd_setboard},
    {"quit", false, cmd_quit},
    {"random", false, cmd_nothing},
    {"force", false, cmd_force},
    {"white", false, cmd_nothing},
    {"black", false, cmd_nothing},
    {"sd", false, cmd_sd},
    {"memory", false, cmd_memory},
    {"cores", false, cmd_cores},
    {"go", false, cmd_go},
    {"result", false, cmd_result},
    {"usermove", true, cmd_usermove},
    {"uci", false, cmd_uci},
    {"undo", false, cmd_undo},
    {"remove", false, cmd_remove},
    {"st", false, cmd_st},
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

Next dispatch(const char* line) {
    while (is_blank(*line)) line++;
    char word[WORD_SIZE];
    size_t n = 0;
    const char* args = line;
    while (*args && !is_blank(*args)) {
        if (n < WORD_SIZE - 1) word[n++] = *args;
        args++;
    }
    word[n] = 0;
    if (n == 0) return Next::Continue;  // a blank line is skipped
    while (is_blank(*args)) args++;

    for (const Command& c : CommandTable) {
        bool match = c.contains ? std::strstr(word, c.word) != nullptr : std::strcmp(word, c.word) == 0;
        if (match) return c.run(line, args);
    }
    return Next::Continue;
}

void command_loop(FILE* in, bool in_ends) {
    char line[LINE_SIZE];
    for (;;) {
        if (!xboard_mode) std::fputs("> ", stdout);
        std::fflush(stdout);
        if (!std::fgets(line, LINE_SIZE, in)) return;  // end of input ends the program as quit does
        if (line[0] == '\n') continue;
        if (dispatch(line) == Next::End) return;
        if (uci_mode) return uci_loop(in, in_ends);  // the rest of the run speaks UCI
    }
}

void print_banner() {
    std::printf("\n%s by the Quill Vesk developers\n", ENGINE_NAME);
    std::printf("a bitboard chess engine for the xboard protocol\n\n");
}

void start_up() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    init_bitboards();
    clear_killers_and_counters();
    init_attack_tables();
    init_tt();
    book_open();
    print_banner();
    std::signal(SIGINT, SIG_IGN);
}

void end_program() {
    end_search_threads();
    free_tt();
    book_close();
}
