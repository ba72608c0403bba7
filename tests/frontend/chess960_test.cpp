// SPDX-License-Identifier: GPL-3.0-or-later
// Chess960 end to end, as front ends speak it: UCI with UCI_Chess960 (king-takes-rook castling
// in and out), "go perft" by the full rules, xboard's "variant fischerandom" with "O-O", and the
// book left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/engine.h"

namespace {

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> uci960(const std::string& commands) {
    return split_lines(run_quill("uci\nsetoption name UCI_Chess960 value true\n" + commands).out);
}

// Rooks on b and g, kings on e: O-O puts the king on the rook's square.
constexpr const char* ROOKS_B_G = "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1";
// White's only legal move is O-O, the king staying on g1 (f1 and f2 attacked, g2 too).
constexpr const char* ONLY_CASTLING = "k7/8/8/8/8/3n3b/7P/6KR w K - 0 1";

}  // namespace

// Both FEN forms, castling written as the king taking its rook, and read so after "moves".
TEST(Chess960Uci, CastlingIsTheKingTakingItsRook) {
    for (const char* field : {"KQkq", "GBgb"}) {
        SCOPED_TRACE(field);
        const std::vector<std::string> lines =
            uci960("position fen " + std::string(ROOKS_B_G) + " w " + field + " - 0 1\ngo perft 1\n");
        EXPECT_TRUE(has_line(lines, "e1g1: 1"));
        EXPECT_TRUE(has_line(lines, "e1b1: 1"));
        EXPECT_TRUE(has_line(lines, "Nodes searched: 25"));
    }
    // after both castlings: the white king on g1, the black one on c8
    const std::vector<std::string> after =
        uci960("position fen " + std::string(ROOKS_B_G) + " w KQkq - 0 1 moves e1g1 e8b8\ngo perft 1\n");
    EXPECT_EQ(count_prefix(after, "info string illegal move"), 0u);
    EXPECT_TRUE(has_line(after, "g1h1: 1"));
    EXPECT_TRUE(has_line(after, "Nodes searched: 24"));
    // the king's destination is not castling here
    EXPECT_EQ(count_prefix(uci960("position fen " + std::string(ROOKS_B_G) + " w KQkq - 0 1 moves e1c1\n"),
                           "info string illegal move e1c1"),
              1u);
    // the standard start stays the start, its castling written e1h1 too
    const std::vector<std::string> start =
        uci960("position startpos moves e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1h1\ngo perft 1\n");
    EXPECT_EQ(count_prefix(start, "info string illegal move"), 0u);
    EXPECT_TRUE(has_line(start, "e8h8: 1"));
    // the engine's own castling goes out in the same form
    const std::vector<std::string> best = uci960(std::string("position fen ") + ONLY_CASTLING + "\ngo depth 3\n");
    EXPECT_EQ(best.back().rfind("bestmove g1h1", 0), 0u) << best.back();
}

// Without UCI_Chess960 "go perft" counts by the full rules in standard chess too, while the
// castling stays written as the king's step.
TEST(Chess960Uci, PerftCountsByTheFullRulesInStandardChess) {
    const std::vector<std::string> lines =
        split_lines(run_quill("uci\nposition fen r3k3/8/8/8/8/8/8/1R2K3 b q - 0 1\ngo perft 1\n").out);
    EXPECT_TRUE(has_line(lines, "e8c8: 1"));
    EXPECT_TRUE(has_line(lines, "Nodes searched: 16"));
}

// The reply to protover announces the variants; a Chess960 game follows "variant
// fischerandom" and a setboard, takes O-O and king-takes-rook, and prints its own castling as
// O-O; another variant is refused and a new game is standard chess again.
TEST(Chess960Xboard, VariantCastlingAndRefusal) {
    const std::vector<std::string> lines = split_lines(
        run_quill(std::string("xboard\nprotover 2\nnew\nvariant fischerandom\nsetboard ") + ROOKS_B_G +
                  " w GBgb - 0 1\nforce\nusermove O-O\nusermove e8b8\nundo\nusermove O-O-O\nundo\nundo\n"
                  "usermove e1b1\nnew\nvariant fischerandom\nsetboard " + ONLY_CASTLING + "\nsd 2\ngo\n"
                  "variant crazyhouse\nnew\nsetboard " + ROOKS_B_G + " w GBgb - 0 1\nforce\nusermove O-O\nquit\n")
            .out);
    EXPECT_EQ(count_prefix(lines, "Illegal move"), 1u);
    // standard chess again: no castling rooks on the corners, no rights
    EXPECT_TRUE(has_line(lines, "Illegal move: O-O"));
    // after O-O O-O-O: white king g1, rook f1; black king c8, rook d8
    EXPECT_TRUE(has_line(lines, "#8 --kr--r-"));
    EXPECT_TRUE(has_line(lines, "#1 -R---RK-"));
    EXPECT_TRUE(has_line(lines, "#1 --KR--R-"));
    EXPECT_TRUE(has_line(lines, "move O-O"));
    EXPECT_TRUE(has_line(lines, "Error (unsupported variant): crazyhouse"));
}

// The book is never asked in a Chess960 game, even from the standard start.
TEST(Chess960Xboard, BookNotAsked) {
    const std::string dir = make_temp_dir();
    // one entry: the start position, e2e4
    std::ofstream(dir + "/book.bin", std::ios::binary)
        << std::string("\x46\x3b\x96\x18\x16\x91\xfc\x9c\x03\x1c\x00\x05\0\0\0\0", 16);
    const std::string standard = run_quill("xboard\nnew\ngo\nquit\n", dir).out;
    EXPECT_NE(standard.find("# Bookmove:"), std::string::npos);
    const std::string chess960 =
        run_quill("xboard\nnew\nvariant fischerandom\nsetboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1\n"
                  "sd 2\ngo\nquit\n",
                  dir)
            .out;
    EXPECT_EQ(chess960.find("Book"), std::string::npos) << chess960;
    EXPECT_NE(chess960.find("\nmove "), std::string::npos) << chess960;
}
