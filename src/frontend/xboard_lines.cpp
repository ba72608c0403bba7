// The xboard form of the search's reports.
#include <cinttypes>
#include <cstdio>

#include "frontend/notation.h"
#include "frontend/xboard.h"

void print_xboard_report(const SearchReport& r) {
    if (r.kind == SearchReport::Kind::Start) {
        std::fputs("depth score time nodes move\n", stdout);
        return;
    }
    if (r.kind == SearchReport::Kind::RootMove) return;  // "." asks for the move being searched
    char text[64 + PV_MAX * MOVE_TEXT_SIZE + 1];
    int used = std::snprintf(text, sizeof text, "%i %i %i %" PRIu64, r.depth, r.beaten, int(r.time * 100), r.nodes);
    for (int i = 0; i < r.line->length; i++) {
        char move[MOVE_TEXT_SIZE];
        move_text(r.line->moves[i], move);
        used += std::snprintf(text + used, sizeof text - size_t(used), " %s", move);
    }
    std::snprintf(text + used, sizeof text - size_t(used), "\n");
    std::fputs(text, stdout);  // one write, so that nothing another thread prints can split it
    std::fflush(stdout);
}
