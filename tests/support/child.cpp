// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: quill as a child process.
#include "support/child.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Drives a running quill through free functions over a Child. Output gathers in the caller's
// string, so read_until also finds text left there by an earlier call. Timeouts become fixed
// deadlines, and ms_left gives what remains, never below 0.
int ms_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

}  // namespace

Child start_quill(const std::string& dir, const std::vector<std::string>& env) {
    Launch how;
    how.dir = dir;
    how.env = env;
    return Child(QUILL_BINARY, how);
}

void send(Child& c, const std::string& text) { c.write(text); }

bool read_until(Child& c, const std::string& text, std::string& out, int timeout_seconds) {
    const auto end = Clock::now() + std::chrono::seconds(timeout_seconds);
    while (out.find(text) == std::string::npos) {
        // read_some also returns true when nothing came, so steps of 100 ms let the deadline be
        // checked while the child is silent.
        if (Clock::now() > end || !c.read_some(out, 100)) return out.find(text) != std::string::npos;
    }
    return true;
}

int finish(Child& c, std::string& out, int timeout_seconds) {
    c.close_input();
    const auto end = Clock::now() + std::chrono::seconds(timeout_seconds);
    // Output is drained before the wait, since a child blocked on a full pipe could not exit.
    while (Clock::now() < end && c.read_some(out, 100)) {
    }
    const int status = c.wait(ms_left(end));
    c.kill_now();  // a child still running after the time given fails as one that crashed
    return status;
}

long resident_kb(const Child& c) { return c.resident_kb(); }
