// SPDX-License-Identifier: GPL-3.0-or-later
// Child process on pipes for interactive protocol tests.
#include "support/piped_engine.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Talks to a running quill line by line. read_some appends raw chunks to pending_, read_line cuts
// one line off its front, and read_until and read_for collect lines through it. What is left in
// pending_ stays for the next call, so lines that arrive together are not lost.
int ms_left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

Launch in_dir(const std::string& dir) {
    Launch how;
    how.dir = dir;
    return how;
}

}  // namespace

PipedQuill::PipedQuill(const std::string& dir) : child_(QUILL_BINARY, in_dir(dir)) {}

void PipedQuill::send(const std::string& line) { child_.write(line + "\n"); }

void PipedQuill::close_input() { child_.close_input(); }

bool PipedQuill::read_line(std::string& line, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (auto nl = pending_.find('\n'); nl != std::string::npos) {
            line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return true;
        }
        const size_t before = pending_.size();
        if (!child_.read_some(pending_, ms_left(deadline))) return false;
        // read_some returns true on a timeout too, having waited for all the time left, so an
        // unchanged size ends the wait.
        if (pending_.size() == before) return false;  // nothing came in the time left
    }
}

std::vector<std::string> PipedQuill::read_until(const std::string& prefix, int timeout_ms) {
    // One deadline covers all the lines: if the first takes 3 of 10 seconds, the rest share the
    // remaining 7.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::vector<std::string> lines;
    std::string line;
    while (read_line(line, ms_left(deadline))) {
        lines.push_back(line);
        if (line.rfind(prefix, 0) == 0) break;
    }
    return lines;
}

std::vector<std::string> PipedQuill::read_for(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::vector<std::string> lines;
    std::string line;
    while (read_line(line, ms_left(deadline))) lines.push_back(line);
    return lines;
}

int PipedQuill::wait_exit(int timeout_ms) { return child_.wait(timeout_ms); }
