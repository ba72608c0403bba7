// SPDX-License-Identifier: GPL-3.0-or-later
// The UCI form of the search's reports and of its answer.
#include "frontend/uci/uci_info.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "search/limits.h"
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
// The numbered lines of the last iteration a MultiPV search completed, as reported.
struct KeptLine {
    SearchReport report;
    PvLine line;
};
std::vector<KeptLine> iteration_lines;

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
    if (r.kind == SearchReport::Kind::Line && r.multipv > 0) {
        if (r.multipv == 1) iteration_lines.clear();
        iteration_lines.push_back({r, *r.line});
    }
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

namespace {

// The result's line as the Final report of its iteration, with the counts of the search's end;
// numbered 1 after a MultiPV search.
void print_result_line(const SearchResult& result, bool multipv) {
    SearchReport r;
    r.kind = SearchReport::Kind::Final;
    r.depth = result.depth;
    r.seldepth = result.seldepth;
    r.score = r.beaten = result.line_score;
    r.time = result.time;
    r.nodes = result.nodes;
    r.line = &result.line;
    r.multipv = multipv ? 1 : 0;
    print_uci_report(r);
}

}  // namespace

void print_line_of(const SearchResult& result, bool multipv) {
    const Move best = result.best;
    const bool line_of_best = result.depth > 0 && move_id(result.line.moves[0]) == move_id(best);
    if (result.stopped && multipv && line_of_best) {
        if (iteration_lines.empty()) return print_result_line(result, multipv);
        const std::vector<KeptLine> lines = iteration_lines;  // printing keeps lines again
        for (const KeptLine& kept : lines) {
            SearchReport r = kept.report;
            r.kind = SearchReport::Kind::Final;
            r.seldepth = result.seldepth;
            r.time = result.time;
            r.nodes = result.nodes;
            r.line = &kept.line;
            print_uci_report(r);
        }
        return;
    }
    if (printed_lines && last_line.length > 0 && move_id(last_line.moves[0]) == move_id(best) &&
        last_report.multipv <= 1 && last_report.bound == ScoreBound::Exact)
        return;
    if (line_of_best) return print_result_line(result, multipv);
    if (result.from_book) return print_book_info(best);
    std::string text = "info depth 0 score cp 0 time " + std::to_string(int64_t(result.time * 1000)) + " nodes " +
                       std::to_string(result.nodes) + " pv ";
    append_move(text, best);
    text += '\n';
    std::fputs(text.c_str(), stdout);
}

void print_nodes_used(const SearchResult& result, bool multipv) {
    if (result.from_book || result.depth == 0 || (printed_lines && last_report.nodes >= result.nodes)) return;
    print_result_line(result, multipv);
}

void print_bestmove(const SearchResult& result) {
    std::string text = "bestmove ";
    if (!result.best) {
        text += "0000";
    } else {
        append_move(text, result.best);
        if (result.ponder) {
            text += " ponder ";
            append_move(text, result.ponder);
        }
    }
    text += '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void uci_search_begins() {
    printed_lines = false;
    iteration_lines.clear();
}

void uci_score_text(int score, int game_ply, char* text, size_t size) {
    if (const int moves = mate_moves(score, game_ply)) std::snprintf(text, size, "mate %i", moves);
    else std::snprintf(text, size, "cp %i", score);
}

