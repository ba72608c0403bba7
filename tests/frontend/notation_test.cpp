// SPDX-License-Identifier: GPL-3.0-or-later
// Coordinate notation: parsing against the board, and the move text written back.
#include <gtest/gtest.h>

#include <string>

#include "frontend/game/notation.h"
#include "support/engine.h"

namespace {

// Checks both directions of coordinate notation: move_parser turns text into a packed move using
// the current position, and move2alg and the print functions turn a packed move into text. The
// parser tests set a position first and then compare with a move built by make_move, while the
// text tests build moves directly and need no board. Squares are numbered from a1 = 0 along the
// ranks, so e2 is 1 * 8 + 4 = 12 and h8 is 63.
std::string alg(Move m) {
    char text[MOVE_TEXT_SIZE];
    move2alg(m, text);
    return std::string(text);
}

}  // namespace

TEST(MoveParser, FieldsFromTheBoard) {
    // The capture square equals the target except in en passant: e5d6 goes to 43 but takes on 35.
    // The rights are those of the position before the move, 15 for KQkq and 1 for K alone, so e1g1
    // still carries 1.
    struct Row {
        const char* fen;
        const char* text;
        int side, from, to, capture, pfrom, pto, pcap, rights;
    };
    // These rows pin down that parsing is not a legality check. The first d4e3 row takes en
    // passant although its FEN names no such square, h1h8n turns a rook into a knight, and c3c4
    // from an empty square gives a move with EMPTY pieces. An unknown suffix such as x leaves the
    // pawn a pawn.
    for (const Row& r : {
             Row{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", WHITE, 12, 28, 28, PAWN, PAWN,
                 EMPTY, 15},
             Row{"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", "e5d6", WHITE, 36, 43, 35, PAWN,
                 PAWN, PAWN, 15},  // en passant, taken from d5
             Row{"4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1", "d4e3", BLACK, 27, 20, 28, PAWN, PAWN, PAWN, 0},
             Row{"4k3/8/8/8/3p4/4P3/8/4K3 b - - 0 1", "d4e3", BLACK, 27, 20, 20, PAWN, PAWN, PAWN, 0},
             Row{"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5e6", WHITE, 36, 44, 44, PAWN, PAWN, EMPTY, 0},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8Q", WHITE, 52, 60, 60, PAWN, QUEEN, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8q", WHITE, 52, 60, 60, PAWN, QUEEN, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8N", WHITE, 52, 60, 60, PAWN, KNIGHT, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8b", WHITE, 52, 60, 60, PAWN, BISHOP, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8R", WHITE, 52, 60, 60, PAWN, ROOK, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e7e8x", WHITE, 52, 60, 60, PAWN, PAWN, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "h1h8n", WHITE, 7, 63, 63, ROOK, KNIGHT, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "e1g1", WHITE, 4, 6, 6, KING, KING, EMPTY, 1},
             Row{"r5k1/4P3/8/8/8/8/8/4K2R w K - 0 1", "c3c4", WHITE, 18, 26, 26, EMPTY, EMPTY, EMPTY, 1},
         }) {
        set_position(r.fen);
        const Move m = move_parser(r.text, BINDEX, r.side);
        // Comparing whole moves catches a wrong value in a field that the row does not single out.
        EXPECT_EQ(m, make_move(r.from, r.to, r.capture, r.pfrom, r.pto, r.pcap, r.rights)) << r.text;
        EXPECT_EQ(move_score(m), 0) << r.text;
    }
}

// Zero is the answer for text that cannot be read as two squares. Files must be lower-case a to h
// and ranks 1 to 8, so E2E4 fails even though e2e4 is playable here.
TEST(MoveParser, TextsNamingNoSquares) {
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (const char* text : {"", "e2", "i2e4", "e9e4", "e2e0", "e2z4", "E2E4", "0-0", "e2-e4"})
        EXPECT_EQ(move_parser(text, BINDEX, WHITE), 0u) << text;
}

TEST(MoveText, FiveCharactersAlways) {
    struct Row {
        Move move;
        const char* text;
    };
    // The fifth character is a lower-case promotion letter when a pawn changes into another piece,
    // and otherwise a space. Captures leave no mark: e7f8n looks the same with or without the
    // rook.
    for (const Row& r : {
             Row{make_move(12, 28, 28, PAWN, PAWN, EMPTY, 15), "e2e4 "},
             Row{make_move(52, 60, 60, PAWN, QUEEN, EMPTY, 0), "e7e8q"},
             Row{make_move(52, 61, 61, PAWN, KNIGHT, ROOK, 0), "e7f8n"},
             Row{make_move(11, 3, 3, PAWN, ROOK, EMPTY, 0), "d2d1r"},
             Row{make_move(52, 60, 60, PAWN, PAWN, EMPTY, 0), "e7e8 "},  // no promotion piece
             Row{make_move(7, 63, 63, ROOK, QUEEN, EMPTY, 0), "h1h8 "},   // not a pawn
             Row{make_move(4, 6, 6, KING, KING, EMPTY, 15), "e1g1 "},
         })
        EXPECT_EQ(alg(r.move), r.text);
}

TEST(MoveText, PrintedLines) {
    const Move e2e4 = make_move(12, 28, 28, PAWN, PAWN, EMPTY, 15);
    const Move e7e8q = make_move(52, 60, 60, PAWN, QUEEN, EMPTY, 0);
    // Both printers write to standard output, so capture has to start before the first call. The
    // expected text shows their difference: print_movealg keeps the padding space before the
    // newline, print_debug_movealg drops it.
    testing::internal::CaptureStdout();
    print_movealg(e2e4);
    print_debug_movealg(e2e4);
    print_debug_movealg(e7e8q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "move e2e4 \ne2e4\ne7e8q\n");
}
