// The UCI form of the search's reports and of its answer.
#include "frontend/uci/uci_info.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "search/pv.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

void append_move(std::string& text, Move move) {
    char move_text[MOVE_TEXT_SIZE];
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    text += move_text;
}

// The last line printed is kept: the answer checks it.
bool printed_lines = false;  // by the running search
SearchReport last_report;
PvLine last_line;

}  // namespace

void print_uci_report(const SearchReport& r) {
    if (r.kind == SearchReport::Kind::Start) return;
    if (r.kind == SearchReport::Kind::RootMove) {
        // "info depth D currmove M currmovenumber K", once the search has run a while: GUIs
        // show the move being searched
        if (r.time < ROOT_MOVE_LINES_AFTER) return;
        std::string text = "info depth " + std::to_string(r.depth) + " currmove ";
        append_move(text, r.move);
        text += " currmovenumber " + std::to_string(r.move_number) + "\n";
        std::fputs(text.c_str(), stdout);
        return;
    }
    printed_lines = true;
    last_report = r;
    last_line = *r.line;
    last_report.line = &last_line;
    char score_text[32], head[256];
    uci_score_text(r.score, PLY, score_text, sizeof score_text);
    const char* bound = r.bound == ScoreBound::Lower ? " lowerbound" : r.bound == ScoreBound::Upper ? " upperbound" : "";
    char multipv[24] = "";
    if (r.multipv > 0) std::snprintf(multipv, sizeof multipv, " multipv %i", r.multipv);
    const uint64_t nps = r.time > 0 ? uint64_t(double(r.nodes) / r.time) : 0;
    std::snprintf(head, sizeof head,
                  "info depth %i seldepth %i%s score %s%s time %" PRId64 " nodes %" PRIu64 " nps %" PRIu64 " hashfull %i pv",
                  r.depth, std::max(r.depth, r.seldepth), multipv, score_text, bound, int64_t(r.time * 1000), r.nodes,
                  nps, tt_hashfull());
    std::string line = head;
    for (int i = 0; i < r.line->length; i++) {
        line += ' ';
        append_move(line, r.line->moves[i]);
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);  // one write, so a "readyok" from the reader cannot split it
}

namespace {

// A book move has no search behind it; front ends and checkers still expect an info line.
void print_book_info(Move move) {
    char move_text[MOVE_TEXT_SIZE], line[96];
    move2alg(move, move_text);
    if (move_text[4] == ' ') move_text[4] = 0;
    std::snprintf(line, sizeof line, "info depth 1 score cp 0 time 0 nodes 0 nps 0 pv %s string book\n", move_text);
    std::fputs(line, stdout);
}

}  // namespace

void print_line_of(Move best) {
    if (TIMEOUT && search_multipv > 1 && root_completed_depth() > 0 && move_id(root_pv().moves[0]) == move_id(best)) {
        update_elapsed();
        report_completed_lines();
        return;
    }
    if (printed_lines && last_line.length > 0 && move_id(last_line.moves[0]) == move_id(best) &&
        last_report.multipv <= 1 && last_report.bound == ScoreBound::Exact)
        return;
    if (root_completed_depth() > 0 && move_id(root_pv().moves[0]) == move_id(best)) {
        update_elapsed();
        report_completed_line();
        return;
    }
    if (from_book) return print_book_info(best);
    std::string text = "info depth 0 score cp 0 time " + std::to_string(int64_t(elapsed * 1000)) + " nodes " +
                       std::to_string(search_node_count()) + " pv ";
    append_move(text, best);
    text += '\n';
    std::fputs(text.c_str(), stdout);
}

void print_nodes_used() {
    if (from_book || root_completed_depth() == 0 || (printed_lines && last_report.nodes >= search_node_count())) return;
    update_elapsed();
    report_completed_line();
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

void uci_search_begins() { printed_lines = false; }

void uci_score_text(int score, int game_ply, char* text, size_t size) {
    if (const int moves = mate_moves(score, game_ply)) std::snprintf(text, size, "mate %i", moves);
    else std::snprintf(text, size, "cp %i", score);
}

