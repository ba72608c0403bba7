// SPDX-License-Identifier: GPL-3.0-or-later
// Where the engine's input lines come from while its loop runs. On a console a thread reads
// the stream; in the browser the lines are the Worker's messages (and Node's standard input),
// posted to the engine by its JavaScript glue (web/).
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

// What takes the lines: each one as read (its newline kept when it had one), then the end.
struct LineFeed {
    void (*line)(const std::string& raw);
    void (*end)();
};

// Starts delivering in's lines to feed, one call at a time, beside the caller.
void start_line_feed(FILE* in, LineFeed feed);
// With wait set, waits until the feed has met the end of its input (a stream bound to end);
// else leaves it reading (it may sit in a read of a terminal).
void end_line_feed(bool wait);

// changed.wait(guard, ready), where the build has threads. A single-threaded browser build
// has no thread to notify it: it lets the browser deliver messages until ready() holds.
template <class Ready>
void wait_for_feed(std::condition_variable& changed, std::unique_lock<std::mutex>& guard, Ready ready);

// The search's clock test calls this: a single-threaded browser build lets the browser
// deliver the messages that came (a "stop"), a few times a second at most; elsewhere nothing.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
void let_messages_in();
// Lets the browser run for ms milliseconds at least (0: only what is waiting).
void let_messages_in_now(unsigned ms);

template <class Ready>
void wait_for_feed(std::condition_variable&, std::unique_lock<std::mutex>& guard, Ready ready) {
    while (!ready()) {
        guard.unlock();
        let_messages_in_now(5);
        guard.lock();
    }
}
#else
inline void let_messages_in() {}

template <class Ready>
void wait_for_feed(std::condition_variable& changed, std::unique_lock<std::mutex>& guard, Ready ready) {
    changed.wait(guard, ready);
}
#endif
