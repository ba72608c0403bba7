// SPDX-License-Identifier: GPL-3.0-or-later
// The xboard form of the search's reports, and the commands that switch it on and off.
#include <cinttypes>
#include <cstdio>

#include "frontend/game/notation.h"
#include "frontend/xboard/xboard.h"
#include "search/limits.h"

namespace {

bool show_thinking = true;  // "post" and "nopost"
constexpr int XBOARD_MATE_SCORE = 100000;

// The protocol's mates: 100000 + N for a mate in N moves, -100000 - N for being mated in N.
int xboard_score(int score) {
    const int mate = mate_moves(score, PLY);
    return mate > 0 ? XBOARD_MATE_SCORE + mate : mate < 0 ? -XBOARD_MATE_SCORE + mate : score;
}

}  // namespace

Next cmd_post(const char*, const char*) {
    show_thinking = true;
    return Next::Continue;
}

Next cmd_nopost(const char*, const char*) {
    show_thinking = false;
    return Next::Continue;
}

void print_xboard_report(const SearchReport& r) {
    if (!show_thinking) return;
    if (r.kind == SearchReport::Kind::Start) {
        std::fputs("depth score time nodes move\n", stdout);
        return;
    }
    if (r.kind == SearchReport::Kind::RootMove) return;  // "." asks for the move being searched
    // xboard has no numbered lines: a second line of the same depth would read as a new best
    // move, so of the lines a weakened search keeps only the best is shown
    if (r.multipv > 1) return;
    char text[64 + PV_MAX * MOVE_TEXT_SIZE + 1];
    int used = std::snprintf(text, sizeof text, "%i %i %i %" PRIu64, r.depth, xboard_score(r.beaten), int(r.time * 100),
                             r.nodes);
    for (int i = 0; i < r.line->length; i++) {
        char move[MOVE_TEXT_SIZE];
        move_text(r.line->moves[i], move);
        used += std::snprintf(text + used, sizeof text - size_t(used), " %s", move);
    }
    const char* mark = r.bound == ScoreBound::Lower ? "!" : r.bound == ScoreBound::Upper ? "?" : "";
    std::snprintf(text + used, sizeof text - size_t(used), "%s\n", mark);
    std::fputs(text, stdout);  // one write, so that nothing another thread prints can split it
    std::fflush(stdout);
}
