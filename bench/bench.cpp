// SPDX-License-Identifier: GPL-3.0-or-later
// Speed figures: perft of the start position to depth 6, then a fixed-depth search of the
// test positions (argument 1, or the repository's tests/data/wac.epd) with the tables emptied
// before each one. The node total is the search's fingerprint: any change to it means the
// search itself changed, not just its speed. "quill_bench --perft" prints the perft figure only.
// "quill_bench --full [EPD]" searches the same positions in the full style (no perft), to its
// own depth: its node total is the full style's fingerprint.

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/perft.h"
#include "frontend/game/fen.h"
#include "frontend/game/game_record.h"
#include "frontend/game/notation.h"
#include "frontend/output.h"
#include "frontend/start_up.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/tt.h"

namespace {

constexpr int BENCH_DEPTH = 8;
constexpr int FULL_BENCH_DEPTH = 11;
constexpr double NO_TIME_LIMIT = 1e9;

std::vector<std::string> read_positions(const char* path) {
    std::vector<std::string> lines;
    FILE* f = std::fopen(path, "r");
    if (!f) return lines;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strspn(line, " \t\r\n") == std::strlen(line)) continue;
        lines.emplace_back(line);
    }
    std::fclose(f);
    return lines;
}

std::vector<std::string> find_positions(const char* given) {
    std::vector<std::string> tried;
    if (given) tried.emplace_back(given);
    // the repository's copy of the Win at Chess positions, from the root or the build folder
    tried.emplace_back("tests/data/wac.epd");
    tried.emplace_back("../tests/data/wac.epd");
#ifdef QUILL_SOURCE_DIR
    tried.emplace_back(std::string(QUILL_SOURCE_DIR) + "/tests/data/wac.epd");
#endif
    for (const std::string& path : tried) {
        std::vector<std::string> lines = read_positions(path.c_str());
        if (!lines.empty()) return lines;
    }
    return {};
}

// The root search's reports; the benchmark prints only its own lines.
void print_nothing(const SearchReport&) {}

void bench_search(const std::vector<std::string>& positions, Style style, int depth) {
    SearchLimits limits;
    limits.depth = depth;
    limits.style = style;
    limits.budget = NO_TIME_LIMIT;
    uint64_t total = 0;
    double seconds = 0;
    for (size_t i = 0; i < positions.size(); i++) {
        init_tt();
        set_up_game_position(positions[i].c_str());
        PLY = 0;
        Move best;
        auto t0 = std::chrono::steady_clock::now();
        best = rootsearch(SOM, 0, limits).best;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += s;
        total += NODECOUNT;
        char text[MOVE_TEXT_SIZE];
        move2alg(best, text);
        std::printf("%3zu %-6s %12" PRIu64 " nodes %8.3f s\n", i + 1, text, NODECOUNT, s);
    }
    std::printf("%ssearch depth %i, %zu positions: %" PRIu64 " nodes %.3f s %.0f nps\n",
                style == Style::Full ? "full style " : "", depth, positions.size(), total, seconds, double(total) / seconds);
    std::printf("%" PRIu64 " nodes %.0f nps\n", total, double(total) / seconds);
}

int no_positions() {
    std::fprintf(stderr, "no test positions found (give the EPD file as the first argument)\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    init_engine();
    set_report_printer(print_nothing);
    mute_comments = true;
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    if (full) {
        argc--;
        argv++;
    }
    const std::vector<std::string> positions = find_positions(argc > 1 ? argv[1] : nullptr);
    if (full) {
        if (positions.empty()) return no_positions();
        max_mem_mb = DEFAULT_MAX_MEM_MB;
        bench_search(positions, Style::Full, FULL_BENCH_DEPTH);
        return 0;
    }

    set_up_game_position(START_FEN);
    auto t0 = std::chrono::steady_clock::now();
    const uint64_t leaves = perft(SOM, 6, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("perft 6: %" PRIu64 " leaves %.3f s %.0f leaves/s\n", leaves, s, double(leaves) / s);
    if (argc > 1 && std::strcmp(argv[1], "--perft") == 0) return 0;

    if (positions.empty()) return no_positions();
    max_mem_mb = DEFAULT_MAX_MEM_MB;
    bench_search(positions, Style::Classic, BENCH_DEPTH);
}
