// UCI commands, their search under the shared input reader, and the UCI clock.
#include "frontend/uci.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "board/movegen.h"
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
#include "search/pv.h"
#include "search/root_limits.h"
#include "search/search_state.h"
#include "search/strength.h"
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

void append_move(std::string& text, Move move) {
    char move_text[MOVE_TEXT_SIZE];
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    text += move_text;
}

// "info depth D seldepth S [multipv K] score cp|mate X [lowerbound|upperbound] time T nodes N
// nps R hashfull H pv M1 M2 ...": the line the root search is reporting (info_pv, info_detail).
bool printed_lines = false;  // by the running search

void print_uci_info(int iteration, int, Move) {
    printed_lines = true;
    const InfoDetail& detail = info_detail();
    const PvLine& pv = info_pv();
    char score_text[32], head[256];
    uci_score_text(detail.score, PLY, score_text, sizeof score_text);
    const char* bound = detail.bound == ScoreBound::Lower ? " lowerbound" : detail.bound == ScoreBound::Upper ? " upperbound" : "";
    char multipv[24] = "";
    if (detail.multipv > 0) std::snprintf(multipv, sizeof multipv, " multipv %i", detail.multipv);
    const uint64_t nodes = search_node_count();
    const uint64_t nps = elapsed > 0 ? uint64_t(double(nodes) / elapsed) : 0;
    std::snprintf(head, sizeof head,
                  "info depth %i seldepth %i%s score %s%s time %" PRId64 " nodes %" PRIu64 " nps %" PRIu64 " hashfull %i pv",
                  iteration, std::max(iteration, SELDEPTH), multipv, score_text, bound, int64_t(elapsed * 1000), nodes,
                  nps, tt_hashfull());
    std::string line = head;
    for (int i = 0; i < pv.length; i++) {
        line += ' ';
        append_move(line, pv.moves[i]);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);  // one write, so a "readyok" from the reader cannot split it
}

// A book move has no search behind it; front ends and checkers still expect an info line.
void print_book_info(Move move) {
    char move_text[MOVE_TEXT_SIZE], line[96];
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    std::snprintf(line, sizeof line, "info depth 1 score cp 0 time 0 nodes 0 nps 0 pv %s string book\n", move_text);
    std::fputs(line, stdout);
}

// The last information line of a search names the move about to be played. When it does not
// (a time-out after another move beat the best in a null-window test, a MultiPV line other
// than the first) the last completed iteration's line is printed again; a book move, or a
// search that completed no iteration, gets a line with the move alone.
void print_line_of(Move best) {
    const PvLine& last = info_pv();
    const InfoDetail& detail = info_detail();
    if (printed_lines && last.length > 0 && move_id(last.moves[0]) == move_id(best) && detail.multipv <= 1 &&
        detail.bound == ScoreBound::Exact)
        return;
    if (root_completed_depth() > 0 && move_id(root_pv().moves[0]) == move_id(best)) {
        update_elapsed();
        print_completed_line();
        return;
    }
    if (from_book) return print_book_info(best);
    std::string text = "info depth 0 score cp 0 time " + std::to_string(int64_t(elapsed * 1000)) + " nodes " +
                       std::to_string(search_node_count()) + " pv ";
    append_move(text, best);
    text += '\n';
    std::fputs(text.c_str(), stdout);
}

void print_bestmove(Move move) {
    std::string text = "bestmove ";
    if (!move) {
        text += "0000";
    } else {
        append_move(text, move);
        const PvLine& line = root_pv();
        if (line.length >= 2 && move_id(line.moves[0]) == move_id(move)) {
            text += " ponder ";
            append_move(text, line.moves[1]);
        }
    }
    text += '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// ---- options ----

bool ponder_option = false;  // the front end may send "go ponder"; it changes nothing here

// The options, as the handshake announces them and "setoption" sets them; a button has no value.
struct UciOption {
    const char* name;
    std::string declaration;  // what follows "option name NAME "
    void (*set)(const std::string& value);
};

bool parse_check(const std::string& value, bool& into) {
    if (equal_ignoring_case(value, "true")) into = true;
    else if (equal_ignoring_case(value, "false")) into = false;
    else return false;
    return true;
}

const std::vector<UciOption>& uci_options() {
    static const std::vector<UciOption> options = {
        {"Hash",
         "type spin default " + std::to_string(DEFAULT_MAX_MEM_MB) + " min " + std::to_string(MIN_MEM_MB) + " max " +
             std::to_string(MAX_MEM_MB),
         [](const std::string& value) {
             if (value.empty()) return;
             max_mem_mb = int(std::clamp(to_integer(value), MIN_MEM_MB, MAX_MEM_MB));
             init_tt();
         }},
        {"Clear Hash", "type button", [](const std::string&) { init_tt(); }},
        {"OwnBook", "type check default true", [](const std::string& value) { parse_check(value, own_book); }},
        {"Threads", "type spin default 1 min 1 max " + std::to_string(MAX_SEARCH_THREADS),
         [](const std::string& value) {
             if (value.empty()) return;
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

void print_handshake() {
    std::printf("id name %s\n", ENGINE_NAME);
    std::printf("id author the Quill Vesk developers\n");
    for (const UciOption& o : uci_options()) std::printf("option name %s %s\n", o.name, o.declaration.c_str());
    std::printf("uciok\n");
}

// ---- commands ----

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
        if (equal_ignoring_case(name, o.name)) o.set(value);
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

// "searchmoves": the root moves named, as identities of the generated moves (a promotion
// named with any piece stands for the one the generator makes); names that are not legal here
// are left out.
void set_search_moves(const std::vector<std::string>& texts) {
    search_moves_count = 0;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    for (const std::string& text : texts) {
        const Move parsed = move_parser(text.c_str(), BINDEX, SOM);
        if (!parsed) continue;
        for (int i = 0; i < n && search_moves_count < MAX_MOVES; i++) {
            const bool same = move_id(list[i]) == move_id(parsed) ||
                              (piece_from(list[i]) == PAWN && piece_to(list[i]) != PAWN &&
                               sq_from(list[i]) == sq_from(parsed) && sq_to(list[i]) == sq_to(parsed));
            if (same) SEARCH_MOVES[search_moves_count++] = move_id(list[i]);
        }
    }
    if (!texts.empty() && search_moves_count == 0) std::printf("info string no legal move in searchmoves\n");
}

// Searches and prints the bestmove; false when "quit" came during the search. "go ponder"
// searches without a budget until "ponderhit" (then the go's own limits apply, counted from
// the hit) or "stop" (then the bestmove comes at once).
bool uci_go(const char* args) {
    if (!position_set) uci_position("startpos");
    GoLimits limits = parse_go(args);
    const bool ponder = limits.ponder;
    limits.ponder = false;  // the plan is the one that holds from the ponder hit
    const SearchPlan plan = plan_search(limits, SOM, max_depth);
    // a "go ponder" with no limit at all answers at the hit: no front end would send the stop
    const bool open_ended = plan.until_stop && !limits.infinite && limits.mate_moves == 0;
    UciPonder pondering;
    pondering.on = ponder;
    pondering.hit_budget = open_ended ? 0 : plan.budget;
    pondering.until_stop_after_hit = plan.until_stop && !open_ended;
    listen_uci(ponder || plan.until_stop, pondering);
    printed_lines = false;
    set_search_moves(limits.search_moves);
    budget_origin = 0;
    max_time_per_move = ponder ? UNLIMITED_BUDGET : plan.budget;
    search_node_limit = plan.nodes;
    search_mate_moves = plan.mate_moves;
    Hash_Stack[PLY] = book_gen_key(BOARD, SOM, last_move);
    const Move best = rootsearch(SOM, plan.depth, last_move);
    search_node_limit = UINT64_MAX;
    search_mate_moves = 0;
    search_moves_count = 0;
    budget_origin = 0;
    if (best) print_line_of(best);
    // a mate asked for and proven needs no "stop" (a ponder search still waits for its hit)
    wait_for_uci_answer(!from_book && mate_within(best_score, PLY, plan.mate_moves));
    stop_listening();
    if (quit_pending()) return false;
    print_bestmove(best);
    return true;
}

}  // namespace

namespace {

bool is_go_word(const std::string& word) {
    static const char* const words[] = {"searchmoves", "ponder", "wtime", "btime", "winc",  "binc",
                                        "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    return std::any_of(std::begin(words), std::end(words), [&word](const char* w) { return word == w; });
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
        else if (w[i] == "searchmoves") {
            // the moves run to the next word of the go line
            while (i + 1 < w.size() && !is_go_word(w[i + 1])) g.search_moves.push_back(w[++i]);
        }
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
    stop_filter = uci_confirm_stop;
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
