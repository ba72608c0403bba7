// SPDX-License-Identifier: GPL-3.0-or-later
// The reader thread, its queue, and how a running search meets the lines that arrive.
#include "frontend/input.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "frontend/text.h"
#include "platform/line_feed.h"
#include "search/limits.h"
#include "search/timeman.h"

namespace {

struct Input {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> lines;  // as read: NUL bytes kept, the newline kept when there was one
    bool ended = false;             // the reader has met the end of the input
    bool script = false;

    const ListenTable* table = nullptr;  // the running search's; none: every line waits
    size_t ahead = 0;                    // lines waiting before the one being met
    bool stopped = false;                // this search was asked to end
    bool quitting = false;               // "quit" (or the end of input) came during a search

    std::string current;  // the line the xboard loop takes pieces from
    size_t offset = 0;
    bool have_current = false;
};

// Never destroyed: the reader may still sit in a read when the program exits.
Input& in_q = *new Input;

// How the running search meets one line (with the lock held); true when the line is taken
// and never reaches the loop.
bool react(const std::string& raw) {
    if (!in_q.table) return false;
    std::string word, arg;
    first_two_words(raw.c_str(), word, arg);
    return in_q.table->react(word, arg) == Heard::Taken;
}

// The input has ended while table's search runs (with the lock held).
void meet_end(const ListenTable& table) {
    in_q.ahead = in_q.lines.size();
    const AtEnd end = table.at_end();
    if (end == AtEnd::Stops || end == AtEnd::Quits) stop_search();
    if (end == AtEnd::Quits || end == AtEnd::Finishes) quit_after_search();
}

void line_read(const std::string& raw) {
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.ahead = in_q.lines.size();
    if (!react(raw)) in_q.lines.push_back(raw);
    in_q.changed.notify_all();
}

void input_ended() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.ended = true;
    if (in_q.table) meet_end(*in_q.table);
    in_q.changed.notify_all();
}

// Waits for the line the loop reads next; false when none will come.
bool take_line(std::unique_lock<std::mutex>& guard) {
    wait_for_feed(in_q.changed, guard, [] { return !in_q.lines.empty() || in_q.ended; });
    if (in_q.lines.empty()) return false;
    in_q.current = std::move(in_q.lines.front());
    in_q.lines.pop_front();
    in_q.offset = 0;
    in_q.have_current = true;
    return true;
}

}  // namespace

void input_open(FILE* in, bool script) {
    {
        std::lock_guard<std::mutex> guard(in_q.lock);
        in_q.lines.clear();
        in_q.ended = in_q.stopped = in_q.quitting = in_q.have_current = false;
        in_q.table = nullptr;
        in_q.script = script;
    }
    start_line_feed(in, {line_read, input_ended});
}

void input_close(bool wait) {
    end_line_feed(wait);
}

bool next_piece(char* piece, int size) {
    std::unique_lock<std::mutex> guard(in_q.lock);
    if (!in_q.have_current && !take_line(guard)) return false;
    const std::string& line = in_q.current;
    const size_t n = std::min(line.size() - in_q.offset, size_t(size - 1));
    std::memcpy(piece, line.data() + in_q.offset, n);
    piece[n] = 0;  // a NUL inside ends the piece for the loop, as it ends a C string
    in_q.offset += n;
    if (in_q.offset >= line.size()) in_q.have_current = false;
    return true;
}

bool next_whole_line(std::string& line) {
    std::unique_lock<std::mutex> guard(in_q.lock);
    if (!in_q.have_current && !take_line(guard)) return false;
    line.assign(in_q.current, in_q.offset);
    in_q.have_current = false;
    line.resize(std::strlen(line.c_str()));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

void listen(const ListenTable& table) {
    std::lock_guard<std::mutex> guard(in_q.lock);
    time_forget_hit();
    STOP_REQUESTED = false;
    in_q.table = &table;
    in_q.stopped = false;
    if (in_q.quitting) stop_search();  // from an earlier search
    // what is already waiting meets the search as if it came now
    for (auto it = in_q.lines.begin(); it != in_q.lines.end();) {
        in_q.ahead = size_t(it - in_q.lines.begin());
        if (react(*it)) it = in_q.lines.erase(it);
        else ++it;
    }
    if (in_q.ended) meet_end(table);
}

bool stop_listening() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.table = nullptr;
    in_q.changed.notify_all();
    return in_q.stopped;
}

bool quit_pending() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    return in_q.quitting;
}

void wait_for_reader(bool (*done)()) {
    std::unique_lock<std::mutex> guard(in_q.lock);
    wait_for_feed(in_q.changed, guard, [done] { return in_q.ended || done(); });
}

void with_reader_lock(void (*change)()) {
    std::lock_guard<std::mutex> guard(in_q.lock);
    change();
}

void stop_search() {
    STOP_REQUESTED = true;
    in_q.stopped = true;
}

void quit_after_search() { in_q.quitting = true; }

bool search_stopped() { return in_q.stopped; }

bool lines_ahead() { return in_q.ahead > 0; }

bool reading_script() { return in_q.script; }
