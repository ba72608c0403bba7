// SPDX-License-Identifier: GPL-3.0-or-later
// Take-backs ("undo", "remove") and the fixed time per move ("st").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "board/types.h"
#include "book/polyglot_key.h"
#include "frontend/commands.h"
#include "frontend/game/game_record.h"
#include "frontend/xboard/xboard.h"
#include "search/limits.h"
#include "support/engine.h"

namespace {

// Everything a take-back must put back. Hash_Stack holds the game's keys below PLY (a window of
// them in a long game); the entry at PLY is rewritten by the next move or search.
struct LoopState {
    std::array<Bitboard, BOARD_WORDS> board;
    std::array<uint64_t, 64> bindex;
    int som, ply;
    std::vector<uint64_t> history;
    Move last;
    int replied;

    static LoopState now() {
        LoopState s;
        for (int w = 0; w < BOARD_WORDS; w++) s.board[w] = BOARD[w];
        for (int q = 0; q < 64; q++) s.bindex[q] = BINDEX[q];
        s.som = SOM;
        s.ply = game_ply();
        // the newest keys, as many as the window always keeps
        s.history.assign(Hash_Stack + std::max(0, PLY - HISTORY_RESTORE_BELOW), Hash_Stack + PLY);
        s.last = last_move;
        s.replied = engine_replied;
        return s;
    }
    bool operator==(const LoopState&) const = default;
};

void run(const std::string& line) { dispatch((line + "\n").c_str()); }

// The rows of the last board diagram in the output.
std::string last_diagram(const std::string& out) {
    const size_t at = out.rfind("###ABCDEFGH###\n");
    if (at == std::string::npos) return "";
    std::string rest = out.substr(at + 15);
    size_t end = 0;
    for (int row = 0; row < 8 && end != std::string::npos; row++) end = rest.find('\n', end) + 1;
    return rest.substr(0, end);
}

int count_lines_starting(const std::string& out, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : split_lines(out))
        if (l.rfind(prefix, 0) == 0) n++;
    return n;
}

class TakeBack : public ::testing::Test {
protected:
    void SetUp() override {
        init_engine_for_tests();
        saved_time = max_time_per_move;
        max_time_per_move = 0;  // an answered move is then the search's fallback, at once
    }
    void TearDown() override {
        run("new");
        max_time_per_move = saved_time;
    }
    double saved_time = 0;
};

TEST_F(TakeBack, EachUndoRestoresTheStateBeforeItsMove) {
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
    };
    const Case cases[] = {
        // double steps with and without a pawn beside, en passant, a rook leaving its corner
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         {"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3", "e7e5", "e2e4", "e8e7", "e1e2"}},
        // a rook taking one right away, both castlings
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", {"h1g1", "e8c8", "e1c1", "h8g8"}},
        // under-promotion, a capture that promotes on a rook's corner
        {"4k3/1P6/8/8/8/8/6p1/4K2R w K - 0 1", {"b7b8n", "g2h1q", "e1d2", "e8f7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        run(std::string("setboard ") + c.fen);
        run("force");
        std::vector<LoopState> before;
        for (const char* m : c.moves) {
            before.push_back(LoopState::now());
            const int ply = PLY;
            run(std::string("usermove ") + m);
            ASSERT_EQ(PLY, ply + 1) << m << " was not made";
        }
        for (size_t i = before.size(); i-- > 0;) {
            SCOPED_TRACE(c.moves[i]);
            run("undo");
            EXPECT_TRUE(LoopState::now() == before[i]);
            EXPECT_EQ(Hash_Stack[PLY], BOARD[KEY_WORD]);
            EXPECT_EQ(BOARD[KEY_WORD], book_gen_key(BOARD, SOM, last_move));
        }
    }
}

TEST_F(TakeBack, NothingToTakeBackChangesNothing) {
    const std::vector<std::vector<std::string>> setups = {
        {"new"},
        {"new", "force", "usermove e2e4", "undo"},
        // the moves of "hash" and of an earlier game are not part of the record
        {"hash"},
        {"new", "force", "usermove e2e4", "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
    };
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.back());
        for (const std::string& line : setup) run(line);
        const LoopState start = LoopState::now();
        run("undo");
        EXPECT_TRUE(LoopState::now() == start);
        run("remove");
        EXPECT_TRUE(LoopState::now() == start);
    }
}

TEST_F(TakeBack, RemoveWithOneMoveTakesBackThatMove) {
    run("new");
    run("force");
    const LoopState start = LoopState::now();
    run("usermove g1f3");
    run("remove");
    EXPECT_TRUE(LoopState::now() == start);
}

// After a take-back, engine_replied says whether an answer of the engine is still on the board.
TEST_F(TakeBack, TakingBackTheAnswerTakesBackEngineReplied) {
    run("new");
    const LoopState start = LoopState::now();
    run("usermove e2e4");
    ASSERT_EQ(PLY, 2);
    ASSERT_EQ(engine_replied, 1);
    run("remove");
    EXPECT_TRUE(LoopState::now() == start);

    run("usermove e2e4");
    run("force");
    run("usermove d2d4");
    run("undo");
    EXPECT_EQ(engine_replied, 1);  // the answer to e2e4 is still there
    run("undo");
    EXPECT_EQ(engine_replied, 0);
    EXPECT_EQ(PLY, 1);
    EXPECT_EQ(SOM, BLACK);
}

// Far past the point where the oldest keys leave Hash_Stack, and back: every take-back
// restores the position and the keys a repetition is looked for in.
TEST_F(TakeBack, ALongGameIsTakenBackToItsStart) {
    static const char* const shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8"};
    run("new");
    run("force");
    std::vector<LoopState> states{LoopState::now()};
    for (int i = 0; i < 1500; i++) {
        run(std::string("usermove ") + shuffle[i % 8]);
        states.push_back(LoopState::now());
    }
    run("go");  // the engine's move, then an answered user move
    states.push_back(LoopState::now());
    run("usermove e7e6");
    ASSERT_EQ(game_ply(), 1503);
    EXPECT_LT(PLY, HISTORY_SLIDE_AT);
    run("remove");
    for (size_t g = states.size() - 1;; g--) {
        ASSERT_TRUE(LoopState::now() == states[g]) << "at game ply " << g;
        if (g == 0) break;
        run("undo");
    }
    run("undo");  // nothing left to take back
    EXPECT_TRUE(LoopState::now() == states[0]);
}

struct Transcript {
    const char* name;
    const char* input;
    const char* diagram;  // the last one printed
    int illegal;          // "Illegal move" lines
};

TEST(TakeBackTranscript, MovesOfTheRestoredPosition) {
    const Transcript cases[] = {
        {"e7e5 is legal again after two undos",
         "xboard\nnew\nforce\nusermove e2e4\nusermove e7e5\nusermove g1f3\nundo\nundo\nusermove e7e5\n",
         "#8 rnbqkbnr\n#7 pppp-ppp\n#6 --------\n#5 ----p---\n#4 ----P---\n#3 --------\n#2 PPPP-PPP\n#1 RNBQKBNR\n",
         0},
        {"en passant is offered again when the move after the double step is taken back",
         "xboard\nnew\nforce\nusermove a2a4\nusermove b7b5\nusermove h2h4\nusermove b5b4\nusermove c2c4\n"
         "usermove g8f6\nundo\nusermove b4c3\n",
         "#8 rnbqkbnr\n#7 p-pppppp\n#6 --------\n#5 --------\n#4 P------P\n#3 --p-----\n#2 -P-PPPP-\n#1 RNBQKBNR\n",
         0},
        {"castling is allowed again when the king's moves are taken back",
         "xboard\nsetboard r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1\nforce\nusermove e1f1\nusermove e8d8\n"
         "usermove f1e1\nusermove e1g1\nundo\nundo\nundo\nremove\nusermove e1g1\nusermove e8c8\n",
         "#8 --kr---r\n#7 pppppppp\n#6 --------\n#5 --------\n#4 --------\n#3 --------\n#2 PPPPPPPP\n#1 R----RK-\n",
         1},
    };
    for (const Transcript& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_quill(std::string(c.input) + "quit\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(last_diagram(r.out), c.diagram);
        EXPECT_EQ(count_lines_starting(r.out, "Illegal move"), c.illegal);
    }
}

TEST(TakeBackTranscript, RemoveAfterAnAnsweredMove) {
    // the user retracts and moves again: the new move is answered, and since no answer is left on
    // the board, "go" in a later force phase makes the engine move
    RunResult r = run_quill(
        "xboard\nnew\nusermove e2e4\nremove\nusermove d2d4\nremove\nforce\nusermove c2c4\ngo\nquit\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_lines_starting(r.out, "move "), 3);
    EXPECT_EQ(count_lines_starting(r.out, "eval score = "), 2);
    EXPECT_NE(r.out.find("#4 ---P----\n#3 --------\n#2 PPP-PPPP\n"), std::string::npos);
}

TEST(TakeBackTranscript, UndoAtTheStartPrintsNothing) {
    const char* const starts[] = {"xboard\nnew\n", "xboard\nhash\n"};
    for (const char* s : starts) {
        SCOPED_TRACE(s);
        const std::string tail = "force\nusermove g1f3\nquit\n";
        EXPECT_EQ(run_quill(std::string(s) + "undo\nremove\n" + tail).out, run_quill(s + tail).out);
    }
}

class FixedTime : public ::testing::Test {
protected:
    void SetUp() override {
        init_engine_for_tests();
        saved = {max_time_per_move, level_time_per_move, time_left_computer, max_moves};
        run("new");
    }
    void TearDown() override {
        run("level 40 5 0");  // leaves the fixed-time mode
        max_time_per_move = saved.time;
        level_time_per_move = saved.level;
        time_left_computer = saved.clock;
        max_moves = saved.moves;
    }
    struct {
        double time, level, clock;
        int moves;
    } saved{};
};

TEST_F(FixedTime, StHoldsUntilTheNextLevel) {
    const double LEVEL_40_5 = 5 * (300000 - 50 * 41) / 40.0 / 1000;  // the clock's maximum at move 1
    const struct {
        const char* line;
        double budget;
    } steps[] = {
        {"level 40 5 0", LEVEL_40_5},
        {"st 0.5", 0.5},
        {"time 30000", 0.5},  // the clock no longer sets the budget
        {"st 10.0", 10.0},
        {"st 3", 3.0},
        {"st abc", 3.0},  // unreadable or negative: ignored
        {"st -1", 3.0},
        {"new", 3.0},  // settings live across games
        {"time 100", 3.0},
        {"level 40 5 0", LEVEL_40_5},
        {"time 30000", LEVEL_40_5},  // the same clock, the first move
    };
    for (const auto& s : steps) {
        run(s.line);
        EXPECT_DOUBLE_EQ(max_time_per_move, s.budget) << s.line;
        // a fixed time is searched as one: no optimum to aim at
        const SearchLimits asked = xboard_limits();
        EXPECT_DOUBLE_EQ(asked.budget, s.budget) << s.line;
        if (s.budget != LEVEL_40_5) {
            EXPECT_EQ(asked.optimum, 0) << s.line;
        }
    }
}

TEST(FixedTimeTranscript, SearchStopsWithinItsBudget) {
    RunResult r = run_quill("xboard\nnew\nst 0.5\ntime 100000\ngo\nquit\n");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = split_lines(r.out);
    int search_lines = 0;
    bool in_search = false;
    for (const std::string& l : lines) {
        if (l == "depth score time nodes move") {
            in_search = true;
            continue;
        }
        if (!in_search) continue;
        if (l.rfind("move ", 0) == 0) break;
        int depth, score, centiseconds;
        std::istringstream fields(l);
        ASSERT_TRUE(fields >> depth >> score >> centiseconds) << l;
        EXPECT_LE(centiseconds, 60) << l;  // 50 budgeted, with room for a slow machine
        search_lines++;
    }
    EXPECT_GT(search_lines, 0);  // a zero budget would complete no iteration
    EXPECT_EQ(count_lines_starting(r.out, "move "), 1);
}

}  // namespace
