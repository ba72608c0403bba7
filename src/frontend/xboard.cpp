// Feature negotiation, game commands, settings and the clock commands.
#include "frontend/xboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/polyglot_key.h"
#include "frontend/clock.h"
#include "frontend/fen.h"
#include "frontend/analysis.h"
#include "frontend/game_record.h"
#include "frontend/input.h"
#include "frontend/notation.h"
#include "frontend/platform.h"
#include "frontend/ponder.h"
#include "frontend/settings.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

constexpr int TIME_STRING_SIZE = 128;  // 127 characters and the terminator
constexpr int COMPUTER_MATES_SCORE = 29900;

char time_string[TIME_STRING_SIZE];
int time_minutes = 0;
int time_seconds = 0;
double increment_seconds = 0;  // INC of the last "level"
// Set by "st": the budget is that many seconds and "time" leaves it alone until "level".
bool fixed_time_per_move = false;
// A "time" has given the clock since the last "level": each search plans from it.
bool clock_known = false;

// The first blank-separated word of args, cut to the buffer; false when there is none.
bool first_word(const char* args, char* word, size_t size) {
    size_t n = 0;
    while (args[n] && args[n] != ' ' && args[n] != '\t' && args[n] != '\r' && args[n] != '\n') {
        if (n + 1 < size) word[n] = args[n];
        n++;
    }
    word[std::min(n, size - 1)] = 0;
    return n > 0;
}

// No position yet (none set up, or only refused ones): the start position, in the mode asked for.
void ensure_position() {
    if (position_set) return;
    const int forced = force_mode;
    new_game(START_FEN);
    force_mode = forced;
}

// Takes back up to plies moves; the board is shown when any was taken back.
void take_back(int plies) {
    int taken = 0;
    while (taken < plies && take_back_move()) taken++;
    if (taken) print_board();
}

// The budget for a search about to start, from the last clock the front end gave. Half the
// game's plies is the number of moves the side to move has made since the set-up.
void plan_from_clock() {
    if (clock_known && !fixed_time_per_move)
        max_time_per_move = xboard_time_budget(time_left_computer, increment_seconds, max_moves, game_ply() / 2);
}

// A game search: while it runs, "?" ends it with the best move so far and "quit" ends it for
// good (then the move is not played).
Move think(Move last) {
    listen(Listening::Thinking);
    const Move best = rootsearch(SOM, max_depth, last);
    stop_listening();
    return best;
}

void print_move_line(Move move) {
    char text[MOVE_TEXT_SIZE];
    move2alg(move, text);
    std::printf("move %s\n", text);
    std::fflush(stdout);
}

}  // namespace

double level_budget(int minutes, int seconds, double inc_seconds, int moves_per_control) {
    // 64-bit so no control can overflow; a negative part counts as none
    const int64_t base_seconds = std::max<int64_t>(0, int64_t(minutes) * 60 + seconds);
    return xboard_time_budget(double(base_seconds) * 100, inc_seconds, moves_per_control, 0);
}

double time_budget(double time_left_cs, double inc_seconds, int moves_per_control, int ply) {
    // "time" comes before the opponent's move that the engine then answers: (ply + 1) / 2 moves
    // of the engine's own are made by the time it searches
    return xboard_time_budget(time_left_cs, inc_seconds, moves_per_control, (ply + 1) / 2);
}

double budget_for_clock(double time_left_cs, double otherwise) {
    if (fixed_time_per_move || (time_left_cs < 0 && !clock_known)) return otherwise;
    if (time_left_cs < 0) time_left_cs = time_left_computer;
    return xboard_time_budget(time_left_cs, increment_seconds, max_moves, game_ply() / 2);
}

Move legal_user_move(Move parsed) {
    if (!parsed) return 0;
    if (castling_legal_by_rules(BOARD, BINDEX, SOM, parsed)) return parsed;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    for (int i = 0; i < n; i++) {
        const Move legal = move_id(list[i]);
        if (legal == move_id(parsed)) return parsed;
        // an under-promotion stands for the queen promotion on the same squares
        const int pt = piece_to(parsed);
        if (is_queen_promotion(legal) && (pt == KNIGHT || pt == BISHOP || pt == ROOK) &&
            (legal & ~(Move(15) << 22)) == (move_id(parsed) & ~(Move(15) << 22)))
            return parsed;
    }
    return 0;
}

void new_game(const char* fen) {
    setboard(fen);
    init_tt();
    PLY = 0;
    force_mode = 0;
    last_move = 0;
    engine_replied = 0;
    position_set = true;
    last_move = setup_last_move;  // a double step the en-passant field implies
    Hash_Stack[0] = BOARD[KEY_WORD];
}

Next cmd_xboard(const char*, const char*) {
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
    std::printf("feature done=1\n");
    return Next::Continue;
}

Next cmd_time(const char*, const char* args) {
    std::sscanf(args, "%lf", &time_left_computer);
    if (fixed_time_per_move) return Next::Continue;
    clock_known = true;
    max_time_per_move = time_budget(time_left_computer, increment_seconds, max_moves, game_ply());
    return Next::Continue;
}

Next cmd_otim(const char*, const char* args) {
    std::sscanf(args, "%lf", &time_left_opponent);
    return Next::Continue;
}

Next cmd_level(const char*, const char* args) {
    char format[32];
    std::snprintf(format, sizeof format, "%%d %%%ds %%lf", TIME_STRING_SIZE - 1);
    std::sscanf(args, format, &max_moves, time_string, &increment_seconds);
    // xboard writes BASE as %d:%02d, so both parts are decimal ("08" is eight)
    if (std::strchr(time_string, ':')) {
        std::sscanf(time_string, "%d:%d", &time_minutes, &time_seconds);
    } else {
        std::sscanf(time_string, "%d", &time_minutes);
        time_seconds = 0;
    }
    if (max_moves < 0) max_moves = 0;  // no move count: the whole game is one control
    if (!(increment_seconds >= 0)) increment_seconds = 0;
    fixed_time_per_move = false;
    clock_known = false;
    level_time_per_move = level_budget(time_minutes, time_seconds, increment_seconds, max_moves);
    max_time_per_move = level_time_per_move;
    return Next::Continue;
}

Next cmd_new(const char*, const char*) {
    new_game(START_FEN);
    return Next::Continue;
}

Next cmd_setboard(const char*, const char* args) {
    if (!fen_is_playable(args, SOM)) {
        std::printf("tellusererror Illegal position\n");
        return Next::Continue;
    }
    new_game(args);
    return Next::Continue;
}

Next cmd_force(const char*, const char*) {
    force_mode = 1;
    return Next::Continue;
}

Next cmd_sd(const char*, const char* args) {
    std::sscanf(args, "%i", &max_depth);
    return Next::Continue;
}

Next cmd_memory(const char*, const char* args) {
    std::sscanf(args, "%i", &max_mem_mb);
    init_tt();
    return Next::Continue;
}

Next cmd_cores(const char*, const char* args) {
    // unreadable: unchanged; out of range: the nearest of 1 and 256
    int n = max_cores;
    if (std::sscanf(args, "%i", &n) == 1) {
        max_cores = n < 1 ? 1 : n > MAX_SEARCH_THREADS ? MAX_SEARCH_THREADS : n;
        set_search_threads(max_cores);
    }
    return Next::Continue;
}

Next cmd_go(const char*, const char*) {
    force_mode = 0;
    // the last move on the board is the engine's answer and nothing came since: never answer twice
    if (engine_replied || analysing) return Next::Continue;
    ensure_position();
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
    plan_from_clock();
    const Move best = think(last_move);
    if (!best || quit_pending()) return Next::Continue;
    play_recorded_move(best, last_move, engine_replied);
    print_move_line(best);
    SOM = 1 - SOM;
    last_move = best;
    note_engine_move(best);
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
    const Move m = legal_user_move(move_parser(text, BINDEX, SOM));
    if (!m) {
        std::printf("Illegal move: %s\n", text);
        return Next::Continue;
    }

    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
    const int replied_before = engine_replied;
    play_recorded_move(m, last_move, replied_before);
    print_board();
    SOM = 1 - SOM;
    engine_replied = 0;  // the last move is now the user's, and "go" answers it
    if (force_mode || analysing) {
        last_move = m;
        return Next::Continue;
    }

    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, m);
    plan_from_clock();
    const Move best = think(m);
    engine_replied = 1;
    if (!best || quit_pending()) {
        last_move = m;
        return Next::Continue;
    }
    // taking the answer back also takes back engine_replied: the value before the search
    play_recorded_move(best, m, 0);
    print_board();
    print_move_line(best);
    std::printf("\neval score = %i\n", best_score);
    SOM = 1 - SOM;
    last_move = best;
    note_engine_move(best);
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

// "option NAME=VALUE", as xboard's -firstOptions and gnome-chess's engines.conf send it: the
// strength settings, named as UCI names them; other names and unreadable values change nothing.
Next cmd_option(const char*, const char* args) {
    while (*args == ' ' || *args == '\t') args++;
    const std::string text = args;
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return Next::Continue;
    const std::string name = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    value.erase(value.find_last_not_of(" \t\r\n") + 1);
    if (equal_ignoring_case(name, "UCI_LimitStrength")) {
        if (value == "1" || equal_ignoring_case(value, "true")) strength_limited = true;
        else if (value == "0" || equal_ignoring_case(value, "false")) strength_limited = false;
    } else if (equal_ignoring_case(name, "UCI_Elo")) {
        int elo;
        if (std::sscanf(value.c_str(), "%i", &elo) == 1)
            strength_elo = std::clamp(elo, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO);
    }
    return Next::Continue;
}

Next cmd_st(const char*, const char* args) {
    double seconds;
    if (std::sscanf(args, "%lf", &seconds) != 1 || !(seconds >= 0)) return Next::Continue;
    max_time_per_move = seconds;
    fixed_time_per_move = true;
    return Next::Continue;
}
