// SPDX-License-Identifier: GPL-3.0-or-later
// The console's reading thread, and the browser's lines posted from JavaScript.
#include "platform/line_feed.h"

#include <deque>
#include <thread>

#include "platform/text_input.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#if defined(__EMSCRIPTEN_PTHREADS__)
bool read_posted_line(std::string& raw);
#endif

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)

namespace {

std::thread reader;

bool next_line(FILE* in, std::string& raw) {
#if defined(__EMSCRIPTEN_PTHREADS__)
    // the browser has no standard input to block on: its lines are posted
    if (in == stdin) return read_posted_line(raw);
#endif
    return read_raw_line(in, raw);
}

}  // namespace

void start_line_feed(FILE* in, LineFeed feed) {
    reader = std::thread([in, feed] {
        std::string raw;
        while (next_line(in, raw)) feed.line(raw);
        feed.end();
    });
}

void end_line_feed(bool wait) {
    if (!reader.joinable()) return;
    if (wait) reader.join();
    else reader.detach();
}

#endif

#if defined(__EMSCRIPTEN__)

// Lines the glue posted that no reader has taken yet; the end once it was posted.
namespace {

struct Posted {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> lines;
    bool ended = false;
};

Posted& posted = *new Posted;  // never destroyed: a reader may wait on it at exit

}  // namespace

#if defined(__EMSCRIPTEN_PTHREADS__)

// The reading thread's "read" of standard input: the next posted line.
bool read_posted_line(std::string& raw) {
    std::unique_lock<std::mutex> guard(posted.lock);
    posted.changed.wait(guard, [] { return !posted.lines.empty() || posted.ended; });
    if (posted.lines.empty()) return false;
    raw = std::move(posted.lines.front());
    posted.lines.pop_front();
    return true;
}

extern "C" {

// Called from the browser's thread (the Worker's, or Node's) with one line of input.
EMSCRIPTEN_KEEPALIVE void quill_post_line(const char* line) {
    std::lock_guard<std::mutex> guard(posted.lock);
    posted.lines.emplace_back(std::string(line) + "\n");
    posted.changed.notify_all();
}

EMSCRIPTEN_KEEPALIVE void quill_post_end() {
    std::lock_guard<std::mutex> guard(posted.lock);
    posted.ended = true;
    posted.changed.notify_all();
}

}  // extern "C"

#else

namespace {

LineFeed taker{nullptr, nullptr};

// Lines posted before the loop started wait for it.
void deliver() {
    if (!taker.line) return;
    while (!posted.lines.empty()) {
        std::string raw = std::move(posted.lines.front());
        posted.lines.pop_front();
        taker.line(raw);
    }
    if (posted.ended) {
        posted.ended = false;
        taker.end();
    }
}

double last_yield_ms = 0;

}  // namespace

bool messages_due = false;

void start_line_feed(FILE*, LineFeed feed) {
    taker = feed;
    deliver();
}

void end_line_feed(bool) {}

// Unwinds to the event loop and rewinds after one turn of it, in which the messages waiting
// are taken: a turn, not a zero timer, which a browser holds back 4 ms once timers nest (Node
// 1 ms), a fifth of the search's time at a yield each 20 ms. Node takes its input before its
// immediates; a browser's Worker runs the messages posted before its own to a channel first.
EM_JS(void, quill_turn_event_loop, (), {
    Asyncify.handleSleep(function(wakeUp) {
        runtimeKeepalivePush();
        var wake = function() {
            runtimeKeepalivePop();
            callUserCallback(wakeUp);
        };
        if (typeof setImmediate == 'function') return setImmediate(wake);
        if (!Module.quillTurn) {
            var channel = new MessageChannel();
            Module.quillTurn = {port: channel.port2, waiting: []};
            channel.port1.onmessage = function() { Module.quillTurn.waiting.shift()(); };
        }
        Module.quillTurn.waiting.push(wake);
        Module.quillTurn.port.postMessage(0);
    });
});

// Asyncify unwinds to the browser's event loop here and rewinds once it has run: the messages
// that came meanwhile reach quill_post_line then.
void let_messages_in_now(unsigned ms) {
    if (ms) emscripten_sleep(ms);
    else quill_turn_event_loop();
    last_yield_ms = emscripten_get_now();
}

void let_messages_in() {
    if (emscripten_get_now() - last_yield_ms >= 20) let_messages_in_now(0);
}

extern "C" {

EMSCRIPTEN_KEEPALIVE void quill_post_line(const char* line) {
    posted.lines.emplace_back(std::string(line) + "\n");
    deliver();
}

EMSCRIPTEN_KEEPALIVE void quill_post_end() {
    posted.ended = true;
    deliver();
}

}  // extern "C"

#endif
#endif
