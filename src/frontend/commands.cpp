// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the banner, the dispatch table and the read loop.
#include "frontend/commands.h"

#include <cctype>
#include <csignal>
#include <cstring>

#include "board/attacks.h"
#include "book/book.h"
#include "frontend/console_tests.h"
#include "frontend/game/notation.h"
#include "frontend/input.h"
#include "frontend/start_up.h"
#include "frontend/text.h"
#include "frontend/uci/uci.h"
#include "frontend/xboard/analysis.h"
#include "frontend/xboard/ponder.h"
#include "frontend/xboard/xboard.h"
#include "frontend/xboard/xboard_options.h"
#include "platform/edition.h"
#include "platform/text_input.h"
#include "search/killers.h"
#include "search/threads.h"
#include "search/tt.h"

const char* const ENGINE_NAME = "Quill Vesk 0210" EDITION_SUFFIX;
int xboard_mode = 0;

namespace {

Next cmd_quit(const char*, const char*) { return Next::End; }
Next cmd_nothing(const char*, const char*) { return Next::Continue; }
// Declared ahead because the table needs its address while its body walks the table.
Next cmd_help(const char*, const char*);

}  // namespace

// The words and their help, one entry a line so that a new command is one new line.
const Command CommandTable[] = {
    {"perft", false, cmd_perft, "count the move tree of the start position to depth 6, then exit"},
    {"hash", false, cmd_hash, "play six fixed moves and print the seven position keys"},
    {"test", false, cmd_test, "FILE: search each EPD position to depth 9, report the best moves found, exit"},
    {"xboard", false, cmd_xboard, "a front end speaks the xboard protocol: no more prompt"},
    {"protover", true, cmd_protover, "N: print the feature lines"},
    {"time", false, cmd_time, "N: the engine's remaining time in centiseconds"},
    {"otim", false, cmd_otim, "N: the opponent's remaining time in centiseconds"},
    {"level", false, cmd_level, "MPS BASE INC: moves per control, base minutes[:seconds], increment"},
    {"new", false, cmd_new, "new game from the start position"},
    {"setboard", false, cmd_setboard, "FEN: new game from a position"},
    {"variant", false, cmd_variant, "NAME: the game is of that variant: normal or fischerandom (Chess960)"},
    {"quit", false, cmd_quit, "end the program"},
    {"random", false, cmd_nothing, "accepted, no effect"},
    {"force", false, cmd_force, "make the moves that follow without answering them"},
    {"white", false, cmd_nothing, "accepted, no effect"},
    {"black", false, cmd_nothing, "accepted, no effect"},
    {"sd", false, cmd_sd, "N: search at most N plies deep"},
    {"memory", false, cmd_memory, "MB: size of the hash table in megabytes"},
    {"cores", false, cmd_cores, "N: search with N threads (1 to 256)"},
    {"go", false, cmd_go, "leave force mode; the engine moves for the side to move"},
    {"result", false, cmd_result, "TEXT: the game is over"},
    {"usermove", true, cmd_usermove, "MOVE: make a move (e2e4, e7e8q) and answer it; a bare move works too"},
    {"uci", false, cmd_uci, "speak UCI for the rest of the run"},
    {"undo", false, cmd_undo, "take back one ply"},
    {"remove", false, cmd_remove, "take back two plies"},
    {"st", false, cmd_st, "SECONDS: fixed time per move, until the next level"},
    {"option", false, cmd_option, "NAME=VALUE: UCI_LimitStrength=1, UCI_Elo=N (840 to 1830), OwnBook=0, Clear Hash"},
    {"?", false, cmd_nothing, "move now: end the search and play the best move so far"},
    {"analyze", false, cmd_analyze, "analysis mode: search the position without limit, never move"},
    {"exit", false, cmd_exit, "leave analysis mode"},
    {".", false, cmd_status, "in analysis mode: stat01: TIME NODES DEPTH MOVESLEFT TOTALMOVES CURMOVE"},
    {"hard", false, cmd_hard, "ponder: think on the opponent's time after moving"},
    {"easy", false, cmd_easy, "do not ponder"},
    {"post", false, cmd_post, "show the search lines (the default)"},
    {"nopost", false, cmd_nopost, "do not show the search lines"},
    {"hint", false, cmd_nothing, "accepted, no effect"},
    {"bk", false, cmd_nothing, "accepted, no effect"},
    {"help", false, cmd_help, "print this list"},
};
// Derived from the array, so a new row is counted without further change.
const size_t COMMAND_COUNT = sizeof CommandTable / sizeof CommandTable[0];

namespace {

Next cmd_help(const char*, const char*) {
    for (const Command& c : CommandTable) std::printf("%-9s %s\n", c.word, c.help ? c.help : "");
    return Next::Continue;
}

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
    // front ends of protocol version 1 (gnome-chess) send the opponent's move bare
    if (is_coordinate_move(word) || is_castling_text(word)) return cmd_usermove(line, line);
    return Next::Continue;
}

namespace {

void run_commands() {
    char line[LINE_SIZE];
    for (;;) {
        // thinking while listening: an analysis, or a ponder after the engine's move
        analyse_if_due();
        ponder_if_due();
        // The prompt comes after any analysis or pondering, just before the read, and is left out
        // in xboard mode, where a front end parses the output.
        if (!xboard_mode) std::fputs("> ", stdout);
        std::fflush(stdout);
        if (!next_piece(line, LINE_SIZE)) return;  // end of input ends the program as quit does
        if (line[0] == '\n') continue;
        if (dispatch(line) == Next::End) return;
        // Tested straight after dispatch, so that no further line is read as an xboard command
        // once UCI is on.
        if (uci_mode) return run_uci_commands();  // the rest of the run speaks UCI
    }
}

}  // namespace

// With in_ends false, a regular file is still opened as a batch, while input_close receives the
// caller's own value.
void command_loop(FILE* in, bool in_ends) {
    // a file given as standard input is a script: read as a batch, not as a front end's messages
    input_open(in, in_ends || is_regular_file(in));
    run_commands();
    input_close(in_ends);
}

void print_banner() {
    std::printf("\n%s by the Quill Vesk developers\n", ENGINE_NAME);
    std::printf("a bitboard chess engine for the xboard protocol\n\n");
}

void start_up() {
    // setvbuf has to come before any other operation on the stream, hence before the banner.
    // Without buffering, output reaches a front end on a pipe at once.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    init_engine();
    book_open();
    print_banner();
    // xboard can send SIGINT to get an engine's attention, and the default action would end the
    // process.
    std::signal(SIGINT, SIG_IGN);
}

void end_program() {
    // The threads go first, so that none is still searching when the hash table is freed.
    end_search_threads();
    free_tt();
    book_close();
}
