// UCI commands, their search under the shared input reader, and the UCI clock.
#include "frontend/uci.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "book/polyglot_key.h"
#include "frontend/clock.h"
#include "frontend/fen.h"
#include "frontend/game_record.h"
#include "frontend/input.h"
#include "frontend/notation.h"
#include "frontend/output.h"
#include "frontend/platform.h"
#include "frontend/settings.h"
#include "frontend/xboard.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

bool uci_mode = false;

namespace {

std::vector<std::string> split_words(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text;; c++) {
        if (*c == 0 || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == 0) return words;
        } else {
            word += *c;
        }
    }
}

int64_t to_integer(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// ---- output ----

void print_uci_info(int iteration, int score, Move move) {
    char score_text[32], move_text[MOVE_TEXT_SIZE], line[192];
    uci_score_text(score, PLY, score_text, sizeof score_text);
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    const uint64_t nodes = search_node_count();
    const uint64_t nps = elapsed > 0 ? uint64_t(double(nodes) / elapsed) : 0;
    std::snprintf(line, sizeof line, "info depth %i score %s time %" PRId64 " nodes %" PRIu64 " nps %" PRIu64 " pv %s\n",
                  iteration, score_text, int64_t(elapsed * 1000), nodes, nps, move_text);
    std::fputs(line, stdout);  // one write, so a "readyok" from the reader cannot split it
}

// A book move has no search behind it; front ends and checkers still expect an info line.
void print_book_info(Move move) {
    char move_text[MOVE_TEXT_SIZE], line[96];
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    std::snprintf(line, sizeof line, "info depth 1 score cp 0 time 0 nodes 0 nps 0 pv %s string book\n", move_text);
    std::fputs(line, stdout);
}

void print_bestmove(Move move) {
    char text[MOVE_TEXT_SIZE] = "0000";
    if (move) {
        move2alg(move, text);
        if (text[4] == ' ') text[4] = 0;
    }
    std::printf("bestmove %s\n", text);
    std::fflush(stdout);
}

void print_handshake() {
    std::printf("id name %s\n", ENGINE_NAME);
    std::printf("id author the Quill Vesk developers\n");
    std::printf("option name Hash type spin default %i min %" PRId64 " max %" PRId64 "\n", DEFAULT_MAX_MEM_MB, MIN_MEM_MB,
                MAX_MEM_MB);
    std::printf("option name OwnBook type check default true\n");
    std::printf("option name Threads type spin default 1 min 1 max %i\n", MAX_SEARCH_THREADS);
    std::printf("uciok\n");
}

// ---- commands ----

void uci_setoption(const std::vector<std::string>& words) {
    std::string name, value;
    std::string* into = nullptr;
    for (size_t i = 1; i < words.size(); i++) {
        if (words[i] == "name") into = &name;
        else if (words[i] == "value") into = &value;
        else if (into) *into += (into->empty() ? "" : " ") + words[i];
    }
    if (equal_ignoring_case(name, "Hash") && !value.empty()) {
        max_mem_mb = int(std::clamp(to_integer(value), MIN_MEM_MB, MAX_MEM_MB));
        init_tt();
    } else if (equal_ignoring_case(name, "Threads") && !value.empty()) {
        max_cores = int(std::clamp<int64_t>(to_integer(value), 1, MAX_SEARCH_THREADS));
        set_search_threads(max_cores);
    } else if (equal_ignoring_case(name, "OwnBook")) {
        if (equal_ignoring_case(value, "true")) own_book = true;
        else if (equal_ignoring_case(value, "false")) own_book = false;
    }
}

}  // namespace

void uci_position(const char* args) {
    std::vector<std::string> words = split_words(args);
    if (words.empty()) return;
    size_t i = 1;
    std::string fen;
    if (words[0] == "startpos") {
        fen = START_FEN;
    } else if (words[0] == "fen") {
        for (; i < words.size() && words[i] != "moves"; i++) fen += words[i] + " ";
        if (!fen_is_playable(fen.c_str(), SOM)) {
            std::printf("info string illegal position\n");
            return;
        }
    } else {
        return;
    }
    PLY = 0;
    setboard(fen.c_str());
    last_move = setup_last_move;  // a double step the en-passant field implies
    position_set = true;

    if (i < words.size() && words[i] == "moves") i++;
    for (; i < words.size(); i++) {
        const Move m = legal_user_move(move_parser(words[i].c_str(), BINDEX, SOM));
        if (!m) {
            std::printf("info string illegal move %s\n", words[i].c_str());
            break;
        }
        Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
        play_recorded_move(m, last_move, engine_replied);
        SOM = 1 - SOM;
        last_move = m;
    }
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
}

namespace {

// Searches and prints the bestmove; false when "quit" came during the search. Meanwhile the
// reader answers "isready" and "stop" at once; a "go" waits in the queue for this bestmove.
bool uci_go(const char* args) {
    if (!position_set) uci_position("startpos");
    const SearchPlan plan = plan_search(parse_go(args), SOM, max_depth);
    listen(Listening::Uci, plan.until_stop);
    max_time_per_move = plan.budget;
    search_node_limit = plan.nodes;
    search_mate_moves = plan.mate_moves;
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
    const Move best = rootsearch(SOM, plan.depth, last_move);
    search_node_limit = UINT64_MAX;
    search_mate_moves = 0;
    if (from_book) print_book_info(best);
    // a mate asked for and proven needs no "stop"
    if (plan.until_stop && (from_book || !mate_within(best_score, PLY, plan.mate_moves))) wait_for_stop();
    stop_listening();
    if (quit_pending()) return false;
    print_bestmove(best);
    return true;
}

}  // namespace

GoLimits parse_go(const char* args) {
    GoLimits g;
    std::vector<std::string> w = split_words(args);
    for (size_t i = 0; i < w.size(); i++) {
        const bool has_value = i + 1 < w.size();
        const int64_t v = has_value ? to_integer(w[i + 1]) : 0;
        if (w[i] == "infinite") g.infinite = true;
        else if (w[i] == "ponder") g.ponder = true;
        // a depth that is missing, unreadable or not positive still answers: one ply
        else if (w[i] == "depth") g.depth = int(std::clamp<int64_t>(v, 1, MAX_PLY));
        else if (!has_value) continue;
        else if (w[i] == "wtime") g.time_ms[WHITE] = v;
        else if (w[i] == "btime") g.time_ms[BLACK] = v;
        else if (w[i] == "winc") g.inc_ms[WHITE] = v;
        else if (w[i] == "binc") g.inc_ms[BLACK] = v;
        else if (w[i] == "movestogo") g.moves_to_go = int(std::clamp<int64_t>(v, 0, 1000));
        else if (w[i] == "movetime") g.movetime_ms = std::max<int64_t>(v, 0);
        else if (w[i] == "nodes") g.nodes = std::max<int64_t>(v, 0);
        else if (w[i] == "mate") g.mate_moves = int(std::clamp<int64_t>(v, 1, MAX_PLY));
    }
    return g;
}

double uci_time_budget(double time_ms, double inc_ms, int moves_to_go) {
    const int mtg = moves_to_go > 0 ? moves_to_go : UCI_DEFAULT_MOVES_TO_GO;
    return clock_budget(time_ms, inc_ms, mtg, UCI_LATENCY_RESERVE_MS, 1.0);
}

SearchPlan plan_search(const GoLimits& g, int side, int depth_limit) {
    SearchPlan plan{UNLIMITED_BUDGET, depth_limit, false};
    if (g.depth > 0) plan.depth = std::min(g.depth, depth_limit);
    if (g.nodes >= 0) plan.nodes = uint64_t(g.nodes);
    plan.mate_moves = g.mate_moves;
    // pondering is searched as "infinite" is; "ponderhit" then answers as "stop" does
    if (g.infinite || g.ponder) plan.until_stop = true;
    else if (g.movetime_ms >= 0) plan.budget = double(g.movetime_ms) / 1000;
    else if (g.time_ms[side] != -1) plan.budget = uci_time_budget(double(g.time_ms[side]), double(g.inc_ms[side]), g.moves_to_go);
    else if (g.mate_moves > 0) plan.until_stop = true;  // until the mate is proven
    else if (g.depth == 0 && g.nodes < 0) plan.until_stop = true;  // a bare "go" searches until "stop"
    return plan;
}

void uci_score_text(int score, int game_ply, char* text, size_t size) {
    if (score >= MATESCORE) {
        const int plies = INF - score - game_ply;  // the winner's score is INF less the mate's ply
        std::snprintf(text, size, "mate %i", std::max(1, (plies + 1) / 2));
    } else if (score <= -MATESCORE) {
        const int plies = score + INF - game_ply;
        std::snprintf(text, size, "mate %i", -std::max(1, plies / 2));
    } else {
        std::snprintf(text, size, "cp %i", score);
    }
}

Next cmd_uci(const char*, const char*) {
    if (!xboard_mode) std::fputs("\n", stdout);  // end the prompt's line, so "id" starts one
    uci_mode = true;
    mute_comments = true;
    search_info_printer = print_uci_info;
    print_handshake();
    return Next::Continue;
}

void run_uci_commands() {
    std::string line;
    while (next_whole_line(line)) {
        const std::vector<std::string> words = split_words(line.c_str());
        if (words.empty()) continue;
        const std::string& word = words[0];
        const char* args = line.c_str() + line.find(word) + word.size();
        if (word == "quit") return;
        if (word == "uci") print_handshake();
        else if (word == "isready") std::fputs("readyok\n", stdout);
        else if (word == "setoption") uci_setoption(words);
        else if (word == "ucinewgame") new_game(START_FEN);
        else if (word == "position") uci_position(args);
        else if (word == "go" && !uci_go(args)) return;
    }
}
