// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the built binary as a child process on pipes, for sessions whose next line
// depends on what the engine has said (a "stop" while it searches, a "quit" mid-search).
#pragma once

#include <string>
#include <vector>

#include "support/child_process.h"

class PipedQuill {
public:
    // Starts quill in dir (empty: a fresh temporary directory, so no book.bin is found).
    explicit PipedQuill(const std::string& dir = "");

    void send(const std::string& line);  // a newline is added
    void close_input();                  // the end of input, as when a front end goes away
    // Reads lines until one starts with prefix; returns every line read, that one last.
    // Gives up after timeout_ms and returns what it has (the last line then lacks prefix).
    std::vector<std::string> read_until(const std::string& prefix, int timeout_ms = 10000);
    // Lines that arrive within timeout_ms.
    std::vector<std::string> read_for(int timeout_ms);
    // Waits for the child to end; its exit status, or -1 when it did not exit normally in time.
    int wait_exit(int timeout_ms = 10000);

private:
    bool read_line(std::string& line, int timeout_ms);
    ChildProcess child_;  // killed when the test lets go of it, if still running
    std::string pending_;
};
