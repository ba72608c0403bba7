// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: tables built once, positions set up quietly, and the built binary driven
// through its standard input as a front end drives it.
#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

// Builds the attack tables and a small transposition table once; mutes diagrams.
void init_engine_for_tests();

// Sets up a FEN position as "setboard" does (PLY 0, last move none), without printing.
void set_position(const char* fen);

struct RunResult {
    std::string out;
    int status;  // exit status, or -1 when the program did not exit normally
};

// Runs the quill binary with input on standard input in working directory dir (empty: a
// fresh temporary directory, so no book.bin is found) and returns its standard output.
RunResult run_quill(const std::string& input, const std::string& dir = "", int timeout_seconds = 60);
// The same, started as how says (its input and output files are set here); a program still
// running after timeout_seconds is killed and gets the status -1.
RunResult run_quill_with(const std::string& input, Launch how, int timeout_seconds);

std::vector<std::string> split_lines(const std::string& text);

// Runs "xboard", the commands and "quit"; the lines printed after "xboard" switched the prompt off.
std::vector<std::string> xboard_session(const std::string& commands);
