// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/colour_flip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "board/makemove.h"
#include "board/movegen.h"
#include "support/engine.h"

// Supplies colour-symmetry tests with positions: one function mirrors a board, the other two walk
// positions and call back at each. Both walks set up the shared BOARD, so the callback finds the
// current position there. mirror_colours reads from after it has begun writing to, so the two must
// not overlap.
void mirror_colours(const Bitboard* from, Bitboard* to) {
    std::memcpy(to, from, sizeof(Bitboard) * BOARD_WORDS);
    // Reversing the bytes swaps byte 0 with byte 7 and keeps the place within a byte: bit 12 goes
    // to bit 52.
    to[WHITE] = __builtin_bswap64(from[BLACK]);
    to[BLACK] = __builtin_bswap64(from[WHITE]);
    for (int w = PAWN; w <= EMPTY; w++) to[w] = __builtin_bswap64(from[w]);
}

void over_random_games(unsigned seed, int plies, const std::function<bool(int game, int ply)>& check) {
    std::mt19937 rng(seed);
    for (int game = 0; game < 40; game++) {
        set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        Move last = 0;
        for (int ply = 0; ply < plies; ply++) {
            if (!check(game, ply)) return;
            Move list[MAX_MOVES];
            const int n = genmoves_general(BOARD, BINDEX, list, SOM, last);
            if (n == 0) break;
            // The raw generator output is used, not a library distribution, whose results may
            // differ between standard libraries for one seed.
            const Move m = list[rng() % unsigned(n)];
            domove(BOARD, BINDEX, m, SOM, 1, last);
            last = m;
            SOM = 1 - SOM;
        }
    }
}

void over_test_positions(const std::function<void(const std::string& line)>& check) {
    std::ifstream in(std::string(QUILL_SOURCE_DIR) + "/tests/data/wac.epd");
    ASSERT_TRUE(in) << "tests/data/wac.epd is missing";
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        set_position(line.c_str());
        check(line);
    }
}
