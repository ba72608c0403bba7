// SPDX-License-Identifier: GPL-3.0-or-later
// UCI commands and their search under the shared input reader.
#include "frontend/uci/uci.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "board/castling.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/fen_check.h"
#include "frontend/game/game.h"
#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "frontend/input.h"
#include "frontend/output.h"
#include "frontend/settings.h"
#include "frontend/text.h"
#include "frontend/uci/uci_info.h"
#include "frontend/uci/uci_listen.h"
#include "frontend/uci/uci_options.h"
#include "platform/text_input.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/threads.h"
#include "search/timeman.h"
#include "search/tt.h"

bool uci_mode = false;

void uci_position(const char* args) {
    std::vector<std::string> words = split_words(args);
    if (words.empty()) return;
    size_t i = 1;
    std::string fen;
    if (words[0] == "startpos") {
        fen = START_FEN;
    } else if (words[0] == "fen") {
        for (; i < words.size() && words[i] != "moves"; i++) fen += words[i] + " ";
        if (const std::string why = fen_fault(fen.c_str(), SOM); !why.empty()) {
            std::printf("info string invalid FEN: %s\n", why.c_str());
            return;
        }
    } else {
        return;
    }
    PLY = 0;
    set_up_game_position(fen.c_str());
    last_move = setup_last_move;  // a double step the en-passant field implies
    position_set = true;

    if (i < words.size() && words[i] == "moves") i++;
    for (; i < words.size(); i++) {
        const Move m = user_move_from_text(words[i].c_str());
        if (!m) {
            std::printf("info string illegal move %s\n", words[i].c_str());
            break;
        }
        play_game_move(m, engine_replied);
    }
}

namespace {

// "searchmoves": the root moves named, as identities of the generated moves (a promotion
// named with any piece stands for the one the generator makes); names that are not legal here
// are left out.
void set_search_moves(const std::vector<std::string>& texts, SearchLimits& limits) {
    int& count = limits.search_moves_count;
    count = 0;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    for (const std::string& text : texts) {
        const Move parsed = move_parser(text.c_str(), BINDEX, SOM);
        if (!parsed) continue;
        for (int i = 0; i < n && count < MAX_MOVES; i++) {
            const bool same = move_id(list[i]) == move_id(parsed) ||
                              (piece_from(list[i]) == PAWN && piece_to(list[i]) != PAWN &&
                               sq_from(list[i]) == sq_from(parsed) && sq_to(list[i]) == sq_to(parsed));
            if (same) limits.search_moves[count++] = move_id(list[i]);
        }
    }
    if (!texts.empty() && count == 0) std::printf("info string no legal move in searchmoves\n");
}

// "go perft N": the leaves below each root move, one "move: count" line each sorted by move,
// a blank line and the total; no bestmove. "stop" abandons the count without a line; "quit"
// (and the end of input) ends the program once the count is printed. False when the program
// is to end.
bool uci_perft(int depth) {
    listen_uci_perft();
    static RootMoveLeaves counts[MAX_MOVES];
    int n;
    {
        // counted by the rules in full, as other engines count, whatever the engine plays by
        const FullRulesScope full;
        n = perft_divide(SOM, depth, last_move, counts, &STOP_REQUESTED);
    }
    stop_listening();
    if (n < 0) return !quit_pending();
    std::vector<std::pair<std::string, uint64_t>> lines;
    uint64_t total = depth < 1 ? 1 : 0;
    for (int i = 0; i < n; i++) {
        char move[MOVE_TEXT_SIZE];
        move_text(counts[i].move, move);
        lines.emplace_back(move, counts[i].leaves);
        total += counts[i].leaves;
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& [move, leaves] : lines) text += move + ": " + std::to_string(leaves) + "\n";
    text += "\nNodes searched: " + std::to_string(total) + "\n";
    std::fputs(text.c_str(), stdout);  // one write, so a "readyok" cannot split it
    std::fflush(stdout);
    return !quit_pending();
}

// Searches and prints the bestmove; false when "quit" came during the search (which it ends,
// the bestmove still printed). "go ponder"
// searches without a budget until "ponderhit" (then the go's own limits apply: a clock's
// counting the time pondered, a fixed time counted from the hit) or "stop" (then the bestmove
// comes at once).
bool uci_go(const char* args) {
    if (!position_set) uci_position("startpos");
    const GoLimits asked = parse_go(args);
    if (asked.perft >= 0) return uci_perft(asked.perft);
    GoSearch go = plan_go(asked, SOM, limits_from_settings());
    set_search_moves(asked.search_moves, go.limits);
    listen_uci(go);
    uci_search_begins();
    const SearchResult result = rootsearch(SOM, last_move, go.limits);
    if (result.best && go.limits.nodes != UINT64_MAX) print_nodes_used(result, go.limits.multipv > 1);
    if (result.best) print_line_of(result, go.limits.multipv > 1);
    // a mate asked for and proven needs no "stop" (a ponder search still waits for its hit)
    wait_for_uci_answer(!result.from_book && mate_within(result.score, PLY, go.limits.mate_moves));
    stop_listening();
    print_bestmove(result);  // also before a "quit": every go gets its answer
    return !quit_pending();
}

}  // namespace

Next cmd_uci(const char*, const char*) {
    if (!xboard_mode) std::fputs("\n", stdout);  // end the prompt's line, so "id" starts one
    uci_mode = true;
    mute_comments = true;
    set_report_printer(print_uci_report);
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
