// SPDX-License-Identifier: GPL-3.0-or-later
// FEN set-up: the Polyglot keys it records, the fields it reads and malformed texts.
#include <gtest/gtest.h>

#include <string>

#include "board/bitboard.h"
#include "book/polyglot_key.h"
#include "frontend/game/fen.h"
#include "support/engine.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The record is consistent: colour sets disjoint, kinds partition them, BINDEX agrees.
void expect_consistent(const std::string& fen) {
    EXPECT_EQ(BOARD[WHITE] & BOARD[BLACK], 0u) << fen;
    Bitboard kinds = 0;
    for (int k = PAWN; k <= KING; k++) {
        EXPECT_EQ(kinds & BOARD[k], 0u) << fen;
        kinds |= BOARD[k];
    }
    EXPECT_EQ(kinds, BOARD[WHITE] | BOARD[BLACK]) << fen;
    EXPECT_EQ(BOARD[EMPTY], 0u) << fen;
    for (int sq = 0; sq < 64; sq++) {
        const int code = int(BINDEX[sq]);
        if (code == EMPTY) EXPECT_FALSE(((BOARD[WHITE] | BOARD[BLACK]) >> sq) & 1) << fen << " " << sq;
        else EXPECT_TRUE((BOARD[code] >> sq) & 1) << fen << " " << sq;
    }
}

}  // namespace

TEST(Fen, PublishedKeys) {
    struct Row {
        const char* fen;
        uint64_t key;
    };
    for (const Row& r : {
             Row{START, 0x463b96181691fc9cULL},
             Row{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ULL},
             Row{"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756b94461c50fb0ULL},
             Row{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662fafb965db29d4ULL},
             Row{"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0x22a48b5a8e47ff78ULL},
             Row{"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3", 0x652a607ca3f242c1ULL},
             Row{"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4", 0x00fdd303c946bdd9ULL},
             Row{"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", 0x3c8123ea7b067637ULL},
             Row{"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5c3f9b829b279560ULL},
         }) {
        set_position(r.fen);
        EXPECT_EQ(BOARD[KEY_WORD], r.key) << r.fen;
        EXPECT_EQ(Hash_Stack[0], r.key) << r.fen;
    }
    // the f6 square counts only as a term: without it the key lacks RandomEnPassant of the f-file
    set_position("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3");
    EXPECT_EQ(BOARD[KEY_WORD], 0x22a48b5a8e47ff78ULL ^ Random64[RANDOM_EN_PASSANT + 5]);
}

TEST(Fen, StartPositionRecord) {
    set_position(START);
    EXPECT_EQ(SOM, WHITE);
    EXPECT_EQ(BOARD[WHITE], 0xFFFFu);
    EXPECT_EQ(BOARD[BLACK], 0xFFFF000000000000ULL);
    EXPECT_EQ(BOARD[PAWN], 0x00FF00000000FF00ULL);
    EXPECT_EQ(BOARD[KING], (Bitboard(1) << 4) | (Bitboard(1) << 60));
    EXPECT_EQ(BOARD[CASTLE_WORD], 15u);
    EXPECT_EQ(BOARD[EMPTY], 0u);
    EXPECT_EQ(BINDEX[4], uint64_t(KING));
    EXPECT_EQ(BINDEX[27], uint64_t(EMPTY));
}

TEST(Fen, CastlingField) {
    struct Row {
        const char* field;
        Bitboard rights;
    };
    for (const Row& r : {Row{"KQkq", 15}, Row{"Kq", 9}, Row{"kq", 12}, Row{"-", 0}, Row{"Q", 2}, Row{"xyz", 0}}) {
        const std::string fen = std::string("r3k2r/8/8/8/8/8/8/R3K2R w ") + r.field + " - 0 1";
        set_position(fen.c_str());
        EXPECT_EQ(BOARD[CASTLE_WORD], r.rights) << r.field;
    }
}

TEST(Fen, SideToMove) {
    struct Row {
        char side;
        int before, after;
    };
    for (const Row& r : {Row{'w', BLACK, WHITE}, Row{'W', BLACK, WHITE}, Row{'b', WHITE, BLACK},
                         Row{'B', WHITE, BLACK}, Row{'x', WHITE, WHITE}, Row{'x', BLACK, BLACK},
                         Row{'-', BLACK, BLACK}}) {
        SOM = r.before;
        const std::string fen = std::string("4k3/8/8/8/8/8/8/4K3 ") + r.side + " - - 0 1";
        set_position(fen.c_str());
        EXPECT_EQ(SOM, r.after) << r.side;
        EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, r.after, 0)) << r.side;
    }
}

TEST(Fen, MoveNumbersAreIgnored) {
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const uint64_t key = BOARD[KEY_WORD];
    const Bitboard white = BOARD[WHITE], rooks = BOARD[ROOK];
    set_position("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 12 40");
    EXPECT_EQ(BOARD[KEY_WORD], key);
    EXPECT_EQ(BOARD[WHITE], white);
    EXPECT_EQ(BOARD[ROOK], rooks);
}

// The en-passant field adds its term only when a pawn of the side to move can take there;
// squares off the sixth or third rank are accepted and never probe outside the board.
TEST(Fen, EnPassantField) {
    struct Row {
        const char* fen;
        int term_file;  // -1: no term
    };
    for (const Row& r : {
             Row{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 3},
             Row{"4k3/8/8/3pP3/8/8/8/4K3 w - -", -1},
             Row{"4k3/8/8/4Pp2/8/8/8/4K3 w - f6", 5},
             Row{"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", 3},
             Row{"4k3/8/8/8/4P3/8/8/4K3 b - e3", -1},     // no black pawn beside e4
             Row{"4k3/8/8/3pP3/8/8/8/4K3 b - d6", -1},    // wrong side to move
             Row{"4k3/8/8/8/8/8/8/P3K2P w - a1", -1},
             Row{"4k3/8/8/8/8/8/8/P3K2P w - h1", -1},
             Row{"p3k2p/8/8/8/8/8/8/4K3 b - a8", -1},
             Row{"p3k2p/8/8/8/8/8/8/4K3 b - h8", -1},
             Row{"4k3/8/8/3pP3/8/8/8/4K3 w - z9", -1},
             Row{"4k3/8/8/3pP3/8/8/8/4K3 w - d", -1},
         }) {
        set_position(r.fen);
        uint64_t expected = book_gen_key(BOARD, SOM, 0);
        if (r.term_file >= 0) expected ^= Random64[RANDOM_EN_PASSANT + r.term_file];
        EXPECT_EQ(BOARD[KEY_WORD], expected) << r.fen;
    }
}

// Missing fields: side unchanged, no rights, no en-passant term.
TEST(Fen, TruncatedTexts) {
    struct Row {
        const char* fen;
        int side_before, side_after;
        Bitboard rights;
    };
    for (const Row& r : {
             Row{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", BLACK, BLACK, 0},
             Row{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", BLACK, WHITE, 0},
             Row{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", BLACK, WHITE, 15},
             Row{"", WHITE, WHITE, 0},
         }) {
        SOM = r.side_before;
        set_position(r.fen);
        EXPECT_EQ(SOM, r.side_after) << r.fen;
        EXPECT_EQ(BOARD[CASTLE_WORD], r.rights) << r.fen;
        EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, SOM, 0)) << r.fen;
        expect_consistent(r.fen);
    }
    set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB w - -");  // the first rank ends early
    EXPECT_EQ(BOARD[WHITE], 0xFF07u);
    EXPECT_EQ(BINDEX[3], uint64_t(EMPTY));
}

// Too many squares in a rank, too many ranks, no separators at all: whatever results, every
// piece lands on one of the 64 squares and the record stays consistent.
TEST(Fen, MalformedPlacements) {
    const std::string long_rank(300, 'p');
    for (const std::string& fen : {
             std::string("rnbqkbnrr/pppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRQQ w - - 0 1"),
             std::string("8/8/8/8/8/8/8/8/8/8/KQ/kq w - - 0 1"),
             std::string("88/8/8/8/8/8/8/K7 w - -"),
             std::string("////////////kK w - -"),
             long_rank + " w - -",
             std::string("k7/8/8/8/8/8/8/7K9Q w - -"),
             std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/PPPPPPPP w - -"),
         }) {
        set_position(fen.c_str());
        expect_consistent(fen);
        EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, SOM, 0)) << fen;
    }
    // a rank of 8 + 2 pieces keeps its first eight; the rest of the field still follows
    set_position("rnbqkbnrr/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(BOARD[BLACK], 0xFF00000000000000ULL);
    EXPECT_EQ(BOARD[WHITE], Bitboard(1) << 4);
}
