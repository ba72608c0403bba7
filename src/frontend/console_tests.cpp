// SPDX-License-Identifier: GPL-3.0-or-later
// perft, hash and test: commands for checking the engine from a console.
#include "frontend/console_tests.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/perft.h"
#include "frontend/game/fen.h"
#include "frontend/game/game.h"
#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "frontend/output.h"
#include "frontend/settings.h"
#include "frontend/text.h"
#include "search/limits.h"
#include "search/root.h"

// Runs three engine checks from the console: a move count from the start position, the keys along
// a short line of moves, and a search of each position in a file. Each sets up its positions
// through set_up_game_position and so replaces the game held in the shared board, SOM and PLY, and
// sets position_set. The move count and the file run end the program, while the key listing
// returns to the command loop.
int perft_depth = PERFT_DEPTH;

Next cmd_perft(const char*, const char*) {
    std::printf("Doing Perft depth %i:\n", perft_depth);
    set_up_game_position(START_FEN);
    print_board();
    position_set = true;
    std::printf("Nodecount:%" PRIu64 " \n", perft(SOM, perft_depth, 0));
    return Next::End;
}

Next cmd_hash(const char*, const char*) {
    static const char* const line_of_moves[] = {"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"};
    // PLY goes to 0 before the set-up, because setboard stores the start key in Hash_Stack[PLY]
    // and the listing below begins at index 0.
    PLY = 0;
    SOM = WHITE;
    set_up_game_position(START_FEN);
    print_board();
    position_set = true;
    last_move = 0;
    for (const char* text : line_of_moves) {
        // play_game_move flips SOM, so each text is parsed for the side whose turn it is.
        play_game_move(move_parser(text, BINDEX, SOM), engine_replied);
        print_board();
    }
    // the moves are a fixed test, not a game to take back: they stay played
    clear_game_record();
    for (int i = 0; i <= PLY; i++) std::printf("# hash %" PRIx64 " \n", Hash_Stack[i]);
    return Next::Continue;
}

bool epd_expected_move(const char* line, char* expected, size_t size) {
    expected[0] = 0;
    // the operation word is the fifth field
    const char* s = line;
    for (int field = 0; field < 4; field++) {
        while (*s && is_blank(*s)) s++;
        while (*s && !is_blank(*s)) s++;
    }
    while (*s && is_blank(*s)) s++;
    // The test of s[2] keeps a longer word such as "bmx" from passing as bm.
    if (std::strncmp(s, "bm", 2) != 0 || (s[2] && !is_blank(s[2]))) return false;
    s += 2;
    while (*s && is_blank(*s)) s++;
    size_t n = 0;
    while (*s && std::isalnum(static_cast<unsigned char>(*s))) {
        // Characters beyond size - 1 are dropped but still stepped over, which leaves room for the
        // ending zero.
        if (n + 1 < size) expected[n++] = *s;
        s++;
    }
    expected[n] = 0;
    return n > 0;
}

Next cmd_test(const char*, const char* args) {
    char name[WORD_SIZE];
    size_t n = 0;
    while (args[n] && !is_blank(args[n]) && n + 1 < sizeof name) {
        name[n] = args[n];
        n++;
    }
    name[n] = 0;

    int tried = 0, solved = 0;
    double total_time = 0;
    uint64_t total_nodes = 0;
    // With no name, or a file that does not open, the loop is skipped and the totals print as
    // zeros.
    FILE* file = n ? std::fopen(name, "r") : nullptr;
    if (file) {
        // depth alone ends each search
        SearchLimits limits = limits_from_settings();
        limits.depth = EPD_DEPTH;
        limits.budget = EPD_TIME_PER_MOVE;
        limits.style = Style::Classic;  // the test keeps the classic style whatever the setting
        char line[LINE_SIZE];
        while (std::fgets(line, sizeof line, file)) {
            if (is_blank_line(line)) continue;
            reset_table();
            char expected[WORD_SIZE];
            const bool has_expected = epd_expected_move(line, expected, sizeof expected);
            tried++;
            // The whole line goes in as a FEN: a fifth field of "bm" instead of a clock reads as
            // 0.
            set_up_game_position(line);
            print_board();
            position_set = true;
            std::printf("Doing EPD #: %i\n", tried);
            PLY = 0;
            // a set-up position has no last move: an earlier game's move must not offer en passant
            const SearchResult result = rootsearch(SOM, 0, limits);
            std::printf("\nsearched: %s\n", expected);
            char found[MOVE_TEXT_SIZE];
            move2alg(result.best, found);
            std::printf("found:    %s\n", found);
            // strstr finds an empty text anywhere, so has_expected keeps a line without a bm move
            // from counting as solved.
            if (has_expected && std::strstr(found, expected)) solved++;
            std::printf("time: %f \n", result.time);
            total_time += result.time;
            total_nodes += result.nodes;
        }
        std::fclose(file);
    }
    std::printf("\n\n");
    std::printf("found %i from %i: \n", solved, tried);
    std::printf("total seconds: %i \n", int(total_time));
    std::printf("total nodes: %" PRIu64 " \n", total_nodes);
    std::printf("\n\n");
    return Next::End;
}
