// SPDX-License-Identifier: GPL-3.0-or-later
// Endurance: one process plays game after game through "new", as front ends with reuse=1
// do, and a forced game runs into the end of the game record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/notation.h"
#include "frontend/xboard/xboard.h"
#include "support/child.h"
#include "support/engine.h"

namespace {

constexpr int GAMES = 24;
constexpr int PLIES_PER_GAME = 40;

std::string one_game() {
    std::string s = "new\n";
    for (int i = 0; i < PLIES_PER_GAME; i++) s += "go\n";
    return s;
}

// Replays the "move" lines of one game with the engine's own generator; false at the first
// move that is not legal where it was played.
bool replay_is_legal(const std::vector<std::string>& moves, std::string& bad) {
    set_position(START_FEN);
    for (const std::string& text : moves) {
        const Move m = legal_user_move(move_parser(text.c_str(), BINDEX, SOM));
        if (!m) {
            bad = text;
            return false;
        }
        domove(BOARD, BINDEX, m, SOM, 1, last_move);
        PLY++;
        SOM = 1 - SOM;
        last_move = m;
    }
    return true;
}

}  // namespace

// The engine plays both sides with "go"; every move must be legal and the resident memory
// must not grow from game to game.
TEST(Endurance, ManyGamesInOneProcess) {
    // the sanitizer's quarantine would hold every freed table for a while: no delay here
    const char* asan = std::getenv("ASAN_OPTIONS");
    Child q = start_quill("", {"ASAN_OPTIONS=" + std::string(asan ? asan : "") +
                               ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"});
    ASSERT_GT(q.pid(), 0);
    std::string out;
    send(q, "xboard\nlevel 40 5 0\nsd 3\n" + one_game() + "new\nforce\nusermove a2a3\n");
    ASSERT_TRUE(read_until(q, "#3 P-------\n", out));
    const long rss_start = resident_kb(q);
    for (int g = 1; g < GAMES; g++) send(q, one_game());
    send(q, "new\nforce\nusermove h2h3\n");
    ASSERT_TRUE(read_until(q, "#3 -------P\n", out, 600));
    const long rss_end = resident_kb(q);
    send(q, "quit\n");
    EXPECT_EQ(finish(q, out), 0);

    // each "new" prints the start diagram; the "go" path prints only its "move" lines
    std::vector<std::vector<std::string>> games;
    for (const std::string& line : split_lines(out)) {
        if (line == "###ABCDEFGH###") games.emplace_back();
        else if (line.rfind("move ", 0) == 0 && !games.empty()) games.back().push_back(line.substr(5, line.find(' ', 5) - 5));
    }
    int played = 0;
    for (size_t g = 0; g < games.size(); g++) {
        std::string bad;
        EXPECT_TRUE(replay_is_legal(games[g], bad)) << "game " << g << ": " << bad;
        played += games[g].empty() ? 0 : 1;
    }
    EXPECT_GE(played, GAMES);
    // a megabyte of slack for the allocator; a leak per game would show many times over
    EXPECT_LE(rss_end, rss_start + 1024) << rss_start << " kB at the start, " << rss_end << " kB at the end";
}

// Knights shuffled in force mode far beyond a thousand plies: the game goes on taking moves.
TEST(Endurance, ForcedGameOfAnyLengthGoesOn) {
    constexpr int PLIES = 2400;
    std::string input = "xboard\nnew\nforce\n";
    for (int i = 0; i < PLIES / 4; i++) input += "usermove g1f3\nusermove g8f6\nusermove f3g1\nusermove f6g8\n";
    input += "usermove g1f3\ngo\nnew\nforce\nusermove e2e4\nquit\n";
    RunResult r = run_quill(input);
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = split_lines(r.out);
    int diagrams = 0, moves = 0;
    std::vector<std::string> errors;
    for (const std::string& l : lines) {
        diagrams += l == "###ABCDEFGH###";
        moves += l.rfind("move ", 0) == 0;
        if (l.rfind("Error", 0) == 0 || l.rfind("Illegal", 0) == 0) errors.push_back(l);
    }
    // the start, the shuffles, g1f3, the second start and e2e4
    EXPECT_EQ(diagrams, 1 + PLIES + 1 + 2);
    EXPECT_EQ(moves, 1);  // the answer to "go"
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(lines.back(), "#1 RNBQKBNR");
    EXPECT_EQ(lines[lines.size() - 4], "#4 ----P---");
}
