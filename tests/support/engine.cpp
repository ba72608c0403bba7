// SPDX-License-Identifier: GPL-3.0-or-later
// Test support implementation.
#include "support/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/attacks.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/game_record.h"
#include "frontend/output.h"
#include "frontend/start_up.h"
#include "search/killers.h"
#include "search/limits.h"
#include "search/tt.h"

// Gives tests two ways to the engine: inside the test process, where set_position builds the
// tables on first use and then loads a position, and as a separate process fed from files. For the
// latter, run_quill and xboard_session both go through run_quill_with, which writes the input,
// waits for the child and reads back its output.
void init_engine_for_tests() {
    static bool done = false;
    if (done) return;
    done = true;
    max_mem_mb = 16;
    init_engine();
    mute_comments = true;
}

void set_position(const char* fen) {
    init_engine_for_tests();
    PLY = 0;
    set_up_game_position(fen);
    last_move = 0;
    Hash_Stack[0] = BOARD[KEY_WORD];
}

RunResult run_quill(const std::string& input, const std::string& dir, int timeout_seconds) {
    Launch how;
    how.dir = dir;
    return run_quill_with(input, how, timeout_seconds);
}

// Input and output are files, as a script run from a shell has them: the engine reads a
// file on standard input as a batch, not as a front end's messages.
RunResult run_quill_with(const std::string& input, Launch how, int timeout_seconds) {
    if (how.dir.empty()) how.dir = make_temp_dir();
    how.input_file = how.dir + "/stdin.txt";
    how.output_file = how.dir + "/stdout.txt";
    {
        // The inner block closes the stream, so the whole input is on disk before the child opens
        // it.
        std::ofstream in(how.input_file, std::ios::binary);
        in << input;
    }
    RunResult r;
    {
        ChildProcess quill(QUILL_BINARY, how);
        r.status = quill.wait(timeout_seconds * 1000);
    }  // killed here if it is still running
    std::ifstream out(how.output_file, std::ios::binary);
    std::ostringstream text;
    text << out.rdbuf();
    r.out = text.str();
    return r;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> xboard_session(const std::string& commands) {
    RunResult r = run_quill("xboard\n" + commands + "quit\n");
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = split_lines(r.out);
    size_t i = 0;
    while (i < lines.size() && lines[i] != "feature done=0") i++;
    EXPECT_LT(i, lines.size()) << r.out;
    // the prompt before "xboard" ends its own line
    EXPECT_TRUE(i > 0 && i < lines.size() && lines[i - 1] == "> ") << r.out;
    return {lines.begin() + long(std::min(i + 1, lines.size())), lines.end()};
}
