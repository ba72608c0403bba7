// SPDX-License-Identifier: GPL-3.0-or-later
// Perft counts from the data file, and the slow reference counter that derived some of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/castling.h"
#include "board/perft.h"
#include "board/reference_movegen.h"
#include "board/snapshot.h"
#include "frontend/game/castling_field.h"
#include "frontend/game/fen.h"
#include "support/engine.h"

namespace {

struct PerftLine {
    std::string fen;
    std::vector<uint64_t> counts;  // counts[d - 1] is the count at depth d
};

std::vector<PerftLine> read_perft_file(const char* name = "perft.epd") {
    std::ifstream in(std::string(QUILL_SOURCE_DIR) + "/tests/board/" + name);
    std::vector<PerftLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        PerftLine line;
        size_t semi = text.find(';');
        line.fen = text.substr(0, semi);
        std::istringstream fields(text.substr(semi));
        std::string tag;
        uint64_t n;
        while (fields >> tag >> n) {
            EXPECT_EQ(tag, ";D" + std::to_string(line.counts.size() + 1)) << text;
            line.counts.push_back(n);
        }
        lines.push_back(line);
    }
    return lines;
}

uint64_t engine_perft(int depth) { return perft(SOM, depth, 0); }

}  // namespace

TEST(Perft, CountsOfTheDataFile) {
    init_engine_for_tests();
    const std::vector<PerftLine> lines = read_perft_file();
    ASSERT_EQ(lines.size(), 18u) << "perft.epd was not read completely";
    for (const PerftLine& line : lines) {
        set_position(line.fen.c_str());
        const BoardSnapshot before = snapshot();
        for (size_t d = 1; d <= line.counts.size(); d++)
            EXPECT_EQ(engine_perft(int(d)), line.counts[d - 1]) << line.fen << " depth " << d;
        EXPECT_TRUE(snapshot() == before) << line.fen;
    }
}

// Chess960 by the full rules, Stockfish's counts ("go perft" with UCI_Chess960 on): every
// layout of king and rooks, every castling case, both FEN forms. Undo restores both pieces.
TEST(Perft, Chess960CountsOfTheDataFile) {
    init_engine_for_tests();
    const std::vector<PerftLine> lines = read_perft_file("perft960.epd");
    ASSERT_EQ(lines.size(), 34u) << "perft960.epd was not read completely";
    chess960_setups = true;
    for (const PerftLine& line : lines) {
        set_position(line.fen.c_str());
        const BoardSnapshot before = snapshot();
        for (size_t d = 1; d <= line.counts.size() && d <= 4; d++)
            EXPECT_EQ(engine_perft(int(d)), line.counts[d - 1]) << line.fen << " depth " << d;
        EXPECT_TRUE(snapshot() == before) << line.fen;
    }
    chess960_setups = false;
    set_position(START_FEN);
}

// The full rules in standard chess ("go perft"): all four promotions, and castling barred only
// by check and by attacks on the king's squares; the engine's own rule is back afterwards.
TEST(Perft, FullRulesInStandardChess) {
    init_engine_for_tests();
    const struct {
        const char* fen;
        std::vector<uint64_t> full, engine;
    } cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603},
         {48, 2035, 97656, 4056469}},
        {"r3k3/8/8/8/8/8/8/1R2K3 b q - 0 1", {16, 226, 3602}, {15, 213, 3451}},
    };
    for (const auto& c : cases) {
        set_position(c.fen);
        for (size_t d = 1; d <= c.full.size(); d++) {
            {
                const FullRulesScope full;
                EXPECT_EQ(engine_perft(int(d)), c.full[d - 1]) << c.fen << " depth " << d;
            }
            EXPECT_EQ(engine_perft(int(d)), c.engine[d - 1]) << c.fen << " depth " << d;
        }
    }
}

// The reference counter re-derives the shallow counts under this engine's rules, and under
// plain rules it gives the published ones, which is what vouches for the derived deep counts.
TEST(Perft, ReferenceCounterAgrees) {
    init_engine_for_tests();
    for (const PerftLine& line : read_perft_file()) {
        set_position(line.fen.c_str());
        for (int d = 1; d <= 3 && d <= int(line.counts.size()); d++)
            EXPECT_EQ(reference_perft(SOM, d, 0), line.counts[d - 1]) << line.fen << " depth " << d;
    }
    const ReferenceRules plain{false, false};
    struct Published {
        const char* fen;
        uint64_t d3;
    };
    for (const Published& p : {
             Published{"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 97862},
             Published{"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 9467},
             Published{"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 62379},
             Published{"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 27826},
             Published{"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 1442},
         }) {
        set_position(p.fen);
        EXPECT_EQ(reference_perft(SOM, 3, 0, plain), p.d3) << p.fen;
    }
}

TEST(Perft, DepthZeroCountsTheRootOnly) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(engine_perft(0), 1u);
}

// A rook taken on its corner, or leaving it, takes that corner's castling right with it, so a
// rook arriving there later cannot castle. The plain-rules reference counter must give the
// counts of an independent counter (Stockfish's "go perft"), and the engine the reference's
// counts under its own castling rules.
TEST(Perft, CornerCapturesMatchAnIndependentCount) {
    init_engine_for_tests();
    const ReferenceRules plain{false, false};
    const struct {
        const char* fen;
        std::vector<uint64_t> counts;
    } cases[] = {
        {"4k3/8/8/7R/8/8/6b1/4K2R b K - 0 1", {14, 310, 4076, 98958}},
        {"r3k2r/8/8/8/8/1n4n1/8/R3K2R b KQkq - 0 1", {38, 707, 23450, 474105}},
        {"r3k2r/6B1/8/8/8/8/1b6/R3K2R w KQkq - 0 1", {33, 924, 27385, 777487}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {26, 568, 13744, 314346}},
        {"4k2r/6R1/8/8/8/8/8/4K3 w k - 0 1", {19, 211, 3612, 50266}},
        {"r3k3/8/8/8/8/8/8/N3K2R b Kq - 0 1", {16, 251, 4134, 72818}},
    };
    for (const auto& c : cases) {
        set_position(c.fen);
        for (size_t d = 1; d <= c.counts.size(); d++) {
            EXPECT_EQ(reference_perft(SOM, int(d), 0, plain), c.counts[d - 1]) << c.fen << " depth " << d;
            EXPECT_EQ(engine_perft(int(d)), reference_perft(SOM, int(d), 0)) << c.fen << " depth " << d;
        }
    }
}
