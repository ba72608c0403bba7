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

// The search's clock test marks the messages due (every so many nodes, at any node); the next
// node that can yield lets them in: a single-threaded browser build lets the browser deliver
// the messages that came (a "stop"), a few times a second at most. Elsewhere both do nothing.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The search yields (through Asyncify, which must instrument every function that can be on the
// stack then): the search keeps the nodes that can yield few.
inline constexpr bool SEARCH_YIELDS = true;
extern bool messages_due;
void let_messages_in();

inline void mark_messages_due() { messages_due = true; }

inline void let_due_messages_in() {
    if (!messages_due) return;
    messages_due = false;
    let_messages_in();
}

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
inline constexpr bool SEARCH_YIELDS = false;
inline void mark_messages_due() {}
inline void let_due_messages_in() {}

template <class Ready>
void wait_for_feed(std::condition_variable& changed, std::unique_lock<std::mutex>& guard, Ready ready) {
    changed.wait(guard, ready);
}
#endif
