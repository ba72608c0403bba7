// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture for search tests: a fresh table (once a threaded search's helpers are idle),
// searches under limits of their own with no clock limit, and every setting it touches put
// back afterwards; the root search run with its lines kept apart, and the moves it gives read
// back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "board/types.h"
#include "frontend/game/game.h"
#include "frontend/game/notation.h"
#include "search/limits.h"
#include "search/root.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "support/engine.h"

constexpr double NO_TIME_LIMIT = 1e9;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        init_engine_for_tests();
        saved_mem = max_mem_mb;
        limits = SearchLimits{};
        limits.budget = NO_TIME_LIMIT;
        TIMEOUT = 0;
        reset_table();
        time_start(NO_TIME_LIMIT);
        NODECOUNT = 0;
    }
    void TearDown() override {
        if (max_mem_mb != saved_mem) {
            max_mem_mb = saved_mem;
            reset_table();
        }
        TIMEOUT = 0;
        PLY = 0;
    }

    // The test's searches have a budget of seconds from now on.
    void set_budget(double seconds) { limits.budget = seconds; }

    // Sets up a position with an empty table and killers, the node counter at 0.
    void position(const char* fen) {
        set_position(fen);
        reset_table();
        NODECOUNT = 0;
        time_start(NO_TIME_LIMIT);
    }

    struct Snapshot {
        Bitboard board[BOARD_WORDS];
        uint64_t bindex[64];
        bool operator==(const Snapshot& o) const {
            return std::memcmp(board, o.board, sizeof board) == 0 && std::memcmp(bindex, o.bindex, sizeof bindex) == 0;
        }
    };
    static Snapshot snapshot() {
        Snapshot s;
        std::memcpy(s.board, BOARD, sizeof s.board);
        std::memcpy(s.bindex, BINDEX, sizeof s.bindex);
        return s;
    }

    // The root search of the side to move to depth under the test's limits, with what it printed.
    struct RootRun {
        Move move;
        std::vector<std::string> lines;
        SearchResult result;
    };
    RootRun run_root(int depth) {
        SearchLimits asked = limits;
        asked.depth = depth;
        testing::internal::CaptureStdout();
        const SearchResult r = rootsearch(SOM, 0, asked);
        return {r.best, split_lines(testing::internal::GetCapturedStdout()), r};
    }
    Move quiet_rootsearch(int depth) { return run_root(depth).move; }

    static std::string move_text(Move m) {
        char text[MOVE_TEXT_SIZE];
        move2alg(m, text);
        std::string s = text;
        s.erase(s.find_last_not_of(' ') + 1);  // a move without promotion ends in a blank
        return s;
    }
    // The move the generator makes here for the side to move with m's identity; 0 when m is
    // not legal here.
    static Move generated_move(Move m) {
        Move list[MAX_MOVES];
        const int n = genmoves_general(BOARD, BINDEX, list, SOM, 0);
        for (int i = 0; i < n; i++)
            if (move_id(list[i]) == move_id(m)) return list[i];
        return 0;
    }
    static bool is_legal_here(Move m) { return generated_move(m) != 0; }

    // What the test's searches are asked with, but for their depth.
    SearchLimits limits;
    int saved_mem = 0;
};
