// SPDX-License-Identifier: GPL-3.0-or-later
// Front ends of protocol version 1 (gnome-chess) send the opponent's moves as bare words.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "frontend/game/notation.h"
#include "support/diagrams.h"
#include "support/engine.h"

namespace {

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ProtocolV1, WhatIsABareMove) {
    for (const char* move : {"e2e4", "a1h8", "h8a1", "e7e8q", "b2b1n", "e7e8Q", "g7g8R"}) EXPECT_TRUE(is_coordinate_move(move)) << move;
    // command words made of the same letters, and near misses
    for (const char* word : {"exit", "easy", "hard", "analyze", "remove", "bk", "hint", "e2", "e2e", "e2e4x", "e7e8k",
                             "e2e4qq", "E2E4", "e2-e4", "i2i4", "a0a1", "a1a9", "e2e4 ", "", "help", "ee22"})
        EXPECT_FALSE(is_coordinate_move(word)) << '"' << word << '"';
}

// gnome-chess starts a game with the human as White like this, with no "new" and no
// "protover"; the engine must answer for Black, from the move made in force mode.
TEST(ProtocolV1, GnomeChessOpeningIsAnsweredForBlack) {
    for (const char* commands : {"random\nforce\ne2e4\ngo\n", "random\neasy\nsd 2\nforce\ne2e4\ngo\n"}) {
        SCOPED_TRACE(commands);
        std::vector<std::string> out = xboard_session(commands);
        ASSERT_GE(out.size(), 20u);
        EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 18), concat(START_DIAGRAM, AFTER_E2E4));
        std::vector<std::string> moves;
        for (const std::string& l : out) {
            if (l.rfind("move ", 0) == 0) moves.push_back(l.substr(5));
            EXPECT_NE(l.rfind("Illegal move", 0), 0u) << l;
        }
        ASSERT_EQ(moves.size(), 1u);
        // the piece on the reply's from-square is Black's
        const std::string& m = moves[0];
        const char mover = AFTER_E2E4[size_t(9 - (m[1] - '0'))][size_t(3 + m[0] - 'a')];
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(mover))) << m;
        EXPECT_EQ(out.back(), "move " + m);  // the go path: no board and no eval line after it
    }
}

// A bare move goes through the same legality check as "usermove", and what is not a move
// is ignored as any unknown word is.
TEST(ProtocolV1, BareMovesAreCheckedAsUserMovesAre) {
    const struct {
        const char* line;
        const char* reply;  // "" when nothing is printed
    } cases[] = {
        {"e2e5", "Illegal move: e2e5"},
        {"e7e5", "Illegal move: e7e5"},
        {"e1g1", "Illegal move: e1g1"},
        {"e2e4x", ""},
        {"E2E4", ""},
        {"e2-e4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> out = xboard_session(std::string("new\nforce\n") + c.line + "\ne2e4\n");
        std::vector<std::string> expected = START_DIAGRAM;
        if (*c.reply) expected.push_back(c.reply);
        EXPECT_EQ(out, concat(expected, AFTER_E2E4));
    }
    // before any position, as gnome-chess sends it: the start position is set up first
    EXPECT_EQ(xboard_session("random\nforce\ne2e5\n"), concat(START_DIAGRAM, {"Illegal move: e2e5"}));
}

}  // namespace
