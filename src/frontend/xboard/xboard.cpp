// SPDX-License-Identifier: GPL-3.0-or-later
// Feature negotiation, the game commands and the settings.
#include "frontend/xboard/xboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "frontend/commands.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/fen.h"
#include "frontend/game/fen_check.h"
#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "frontend/input.h"
#include "frontend/number_text.h"
#include "frontend/output.h"
#include "frontend/settings.h"
#include "frontend/table_size.h"
#include "frontend/text.h"
#include "frontend/xboard/analysis.h"
#include "frontend/xboard/ponder.h"
#include "frontend/xboard/xboard_clock.h"
#include "frontend/xboard/xboard_listen.h"
#include "frontend/xboard/xboard_options.h"
#include "frontend/xboard/xboard_reply.h"
#include "platform/text_input.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/timeman.h"

namespace {

constexpr int COMPUTER_MATES_SCORE = 29900;

// No position yet (none set up, or only refused ones): the start position, in the mode asked for.
void ensure_position() {
    if (position_set) return;
    const int forced = force_mode;
    new_game(START_FEN);
    print_board();
    force_mode = forced;
}

// Takes back up to plies moves; the board is shown when any was taken back.
void take_back(int plies) {
    int taken = 0;
    while (taken < plies && take_back_move()) taken++;
    if (taken) print_board();
}

// A game search under the clock's plan: while it runs, "?" ends it with the best move so far
// and "quit" ends it for good (then the move is not played).
SearchResult think(Move last) {
    plan_from_clock();
    listen(XBOARD_THINKING);
    const SearchResult result = rootsearch(SOM, last, xboard_limits());
    stop_listening();
    return result;
}

}  // namespace

Next cmd_xboard(const char*, const char*) {
    // the prompt's line ends first: a front end reads each protocol line from its start
    if (!xboard_mode) std::fputs("\n", stdout);
    std::printf("feature done=0\n");
    xboard_mode = 1;
    return Next::Continue;
}

Next cmd_protover(const char*, const char*) {
    std::printf("feature myname=\"%s\"\n", ENGINE_NAME);
    std::printf("feature reuse=1\n");
    std::printf("feature setboard=1\n");
    std::printf("feature memory=1\n");
    std::printf("feature smp=1\n");
    std::printf("feature usermove=1\n");
    std::printf("feature san=0\n");
    std::printf("feature time=1\n");
    std::printf("feature debug=1\n");
    print_option_features();
    std::printf("feature variants=\"normal,fischerandom\"\n");
    std::printf("feature done=1\n");
    return Next::Continue;
}

Next cmd_new(const char*, const char*) {
    chess960_setups = false;  // standard chess, unless a "variant" follows
    new_game(START_FEN);
    print_board();
    return Next::Continue;
}

// "variant NAME", sent after "new": the game that follows is of that variant (a "setboard"
// with its position comes next). Only normal chess and Chess960 are played here.
Next cmd_variant(const char*, const char* args) {
    char name[WORD_SIZE];
    if (!first_word(args, name, sizeof name)) return Next::Continue;
    const bool chess960 = !std::strcmp(name, "fischerandom");
    if (!chess960 && std::strcmp(name, "normal") != 0) {
        std::printf("Error (unsupported variant): %s\n", name);
        return Next::Continue;
    }
    chess960_setups = chess960;
    const int forced = force_mode;
    new_game(START_FEN);
    force_mode = forced;
    return Next::Continue;
}

Next cmd_setboard(const char*, const char* args) {
    if (const std::string why = fen_fault(args, SOM); !why.empty()) {
        comment_line(("# invalid FEN: " + why + "\n").c_str());
        std::printf("tellusererror Illegal position\n");
        return Next::Continue;
    }
    new_game(args);
    print_board();
    return Next::Continue;
}

Next cmd_force(const char*, const char*) {
    force_mode = 1;
    return Next::Continue;
}

Next cmd_sd(const char* line, const char* args) {
    const NumberText n = read_integer(args, 0);
    if (!n.found || !n.whole) return refuse_argument(line);
    max_depth = int(std::clamp<int64_t>(n.value, INT_MIN, INT_MAX));
    return Next::Continue;
}

namespace {

// "above the maximum of 65536 MB": why a size was not taken as asked.
std::string size_limit_text(const TableSize& size) {
    const std::string mb = std::to_string(size.mb) + " MB";
    switch (size.limit) {
        case SizeLimit::Minimum: return "below the minimum of " + mb;
        case SizeLimit::Maximum: return "above the maximum of " + mb;
        case SizeLimit::Machine: return "above the " + mb + " this machine can give";
        case SizeLimit::None: break;
    }
    return "";
}

}  // namespace

// An unreadable number is refused and changes nothing; otherwise the table is built afresh.
// A size that was not taken as asked is named in a comment, with what the table got.
Next cmd_memory(const char* line, const char* args) {
    const NumberText asked = read_integer(args, 0);
    if (!asked.found || !asked.whole) return refuse_argument(line);
    const TableSize size = table_size_for(asked.value);
    max_mem_mb = int(size.mb);
    reset_table();
    if (size.limit != SizeLimit::None)
        note_setting("memory: " + std::string(asked.digits) + " MB is " + size_limit_text(size) + ", using " +
                     std::to_string(table_mb_in_use()) + " MB");
    return Next::Continue;
}

// An unreadable number is refused; one out of range takes the nearest of 1 and 256, and says so.
Next cmd_cores(const char* line, const char* args) {
    const NumberText asked = read_integer(args, 0);
    if (!asked.found || !asked.whole) return refuse_argument(line);
    max_cores = int(std::clamp<int64_t>(asked.value, 1, MAX_SEARCH_THREADS));
    if (max_cores != asked.value)
        note_setting("cores: " + std::string(asked.digits) + (asked.value < max_cores ? " is below " : " is above ") +
                     std::to_string(max_cores) + ", using " + std::to_string(max_cores));
    set_search_threads(max_cores);
    return Next::Continue;
}

Next cmd_go(const char*, const char*) {
    force_mode = 0;
    // the last move on the board is the engine's answer and nothing came since: never answer twice
    if (engine_replied || analysing) return Next::Continue;
    ensure_position();
    const SearchResult result = think(last_move);
    if (!result.best || quit_pending()) return Next::Continue;
    play_game_move(result.best, engine_replied);
    print_movealg(result.best);
    note_engine_move(result);
    return Next::Continue;
}

Next cmd_result(const char*, const char* args) {
    char text[WORD_SIZE];
    if (!first_word(args, text, sizeof text)) return Next::Continue;
    if (best_score > COMPUTER_MATES_SCORE) std::printf("\ncomputer mates\n");
    return Next::Continue;
}

Next cmd_usermove(const char*, const char* args) {
    char text[WORD_SIZE];
    if (!first_word(args, text, sizeof text)) return Next::Continue;
    ensure_position();
    const Move m = user_move_from_text(text);
    if (!m) {
        std::printf("Illegal move: %s\n", text);
        return Next::Continue;
    }

    play_game_move(m, engine_replied);
    print_board();
    engine_replied = 0;  // the last move is now the user's, and "go" answers it
    if (force_mode || analysing) return Next::Continue;

    const SearchResult result = think(m);
    engine_replied = 1;
    if (!result.best || quit_pending()) return Next::Continue;
    // taking the answer back also takes back engine_replied: the value before the search
    play_game_move(result.best, 0);
    print_board();
    print_movealg(result.best);
    std::printf("\neval score = %i\n", result.score);
    note_engine_move(result);
    return Next::Continue;
}

Next cmd_undo(const char*, const char*) {
    take_back(1);
    return Next::Continue;
}

Next cmd_remove(const char*, const char*) {
    take_back(2);
    return Next::Continue;
}
