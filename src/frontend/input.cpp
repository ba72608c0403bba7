// The reader thread, its queue, and how a running search meets the lines that arrive.
#include "frontend/input.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "frontend/text.h"
#include "platform/text_input.h"
#include "search/limits.h"
#include "search/timeman.h"

double (*ponder_hit_budget)(double time_left_cs) = nullptr;
void (*analysis_status_printer)() = nullptr;

namespace {

using Clock = std::chrono::steady_clock;

struct Input {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> lines;  // as read: NUL bytes kept, the newline kept when there was one
    bool ended = false;             // the reader has met the end of the input
    bool script = false;
    std::thread reader;

    Listening mode = Listening::Idle;
    bool until_stop = false;  // a UCI search that only "stop" ends
    bool stopped = false;     // this search was asked to end; later lines wait for the loop
    bool quitting = false;    // "quit" (or the end of input) came during a search

    std::string ponder_text;
    bool hit = false;
    bool ponder_outcome = false;  // a hit or a stop has come
    double ponder_clock_cs = -1;  // from a "time" line during the ponder

    // a UCI ponder search: "ponderhit" gives it the go's budget, counted from the hit
    UciPonder uci_ponder;

    std::string current;  // the line the xboard loop takes pieces from
    size_t offset = 0;
    bool have_current = false;
};

// Never destroyed: the reader may still sit in a read when the program exits.
Input& in_q = *new Input;

// Lines that change nothing a search depends on: they wait for the loop without ending an
// analysis or a ponder search.
bool passive(const std::string& word) {
    static const char* const words[] = {"time", "otim",     "post",     "nopost", "computer", "name", "rating",
                                        "ics",  "accepted", "rejected", "random", "hard",     ".",    "hint",
                                        "bk",   "xboard",   "protover", "?"};
    return std::any_of(std::begin(words), std::end(words), [&word](const char* w) { return word == w; });
}

void request_stop() {
    STOP_REQUESTED = true;
    in_q.stopped = true;
    in_q.ponder_outcome = true;
}

// How the running search meets one line (with the lock held); true when the line is taken
// here and never reaches the loop.
bool react(const std::string& raw) {
    if (in_q.mode == Listening::Idle) return false;
    std::string word, arg;
    first_two_words(raw.c_str(), word, arg);
    if (word == "quit") {
        // a script's quit ends the program when its turn comes; it only stops what would wait
        if (in_q.mode != Listening::Thinking || !in_q.script) request_stop();
        if (in_q.mode == Listening::Uci || !in_q.script) in_q.quitting = true;
        return false;
    }
    if (in_q.mode == Listening::Uci) {
        // answered at once, whatever waits in the queue
        if (word == "isready") {
            std::fputs("readyok\n", stdout);
            return true;
        }
        if (word == "stop") {
            request_stop();
            return true;
        }
        if (word == "ponderhit") {
            if (in_q.uci_ponder.on && !in_q.stopped) {
                in_q.uci_ponder.on = false;
                in_q.until_stop = in_q.uci_ponder.until_stop_after_hit;
                ponder_hit(Clock::now(), in_q.uci_ponder.hit_budget);
            }
            return true;
        }
        return false;
    }
    if (in_q.stopped) return false;
    switch (in_q.mode) {
        case Listening::Thinking:
            if (word != "?" || in_q.script) return false;
            request_stop();
            return true;
        case Listening::Analysing:
            if (word == ".") {
                if (analysis_status_printer) analysis_status_printer();
                return true;
            }
            if (word == "hint" || word == "bk") return true;
            if (!passive(word)) request_stop();
            return false;
        case Listening::Pondering:
            if (word == "time") in_q.ponder_clock_cs = std::strtod(arg.c_str(), nullptr);
            if (word.find("usermove") != std::string::npos && equal_ignoring_case(arg, in_q.ponder_text)) {
                in_q.hit = true;
                in_q.ponder_outcome = true;
                in_q.mode = Listening::Thinking;
                ponder_hit(Clock::now(), ponder_hit_budget ? ponder_hit_budget(in_q.ponder_clock_cs) : 0.0);
                return true;
            }
            if (!passive(word)) request_stop();
            return false;
        default:
            return false;
    }
}

void read_input(FILE* in) {
    std::string raw;
    while (read_raw_line(in, raw)) {
        std::lock_guard<std::mutex> guard(in_q.lock);
        if (!react(raw)) in_q.lines.push_back(raw);
        in_q.changed.notify_all();
    }
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.ended = true;
    switch (in_q.mode) {
        case Listening::Idle: break;
        case Listening::Uci:
            if (in_q.until_stop) request_stop();
            break;
        case Listening::Thinking:
            if (in_q.script) break;
            [[fallthrough]];
        default:  // nothing is left to end a ponder or an analysis, and nobody waits for the move
            request_stop();
            if (!in_q.script) in_q.quitting = true;
    }
    in_q.changed.notify_all();
}

// Waits for the line the loop reads next; false when none will come.
bool take_line(std::unique_lock<std::mutex>& guard) {
    in_q.changed.wait(guard, [] { return !in_q.lines.empty() || in_q.ended; });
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
        in_q.ended = in_q.stopped = in_q.quitting = in_q.until_stop = in_q.have_current = false;
        in_q.mode = Listening::Idle;
        in_q.script = script;
    }
    in_q.reader = std::thread(read_input, in);
}

void input_close(bool wait) {
    if (!in_q.reader.joinable()) return;
    if (wait) in_q.reader.join();
    else in_q.reader.detach();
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

void listen(Listening what, bool until_stop) {
    std::lock_guard<std::mutex> guard(in_q.lock);
    if (what != Listening::Uci) time_forget_hit();
    STOP_REQUESTED = false;
    in_q.mode = what;
    in_q.until_stop = until_stop;
    in_q.stopped = in_q.hit = in_q.ponder_outcome = false;
    in_q.ponder_clock_cs = -1;
    // what is already waiting meets the search as if it came now
    for (auto it = in_q.lines.begin(); it != in_q.lines.end();) {
        if (react(*it)) it = in_q.lines.erase(it);
        else ++it;
    }
    if (in_q.quitting) request_stop();
    if (in_q.ended) {
        if (what == Listening::Uci ? until_stop : (what != Listening::Thinking || !in_q.script)) request_stop();
    }
}

void stop_listening() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.mode = Listening::Idle;
    in_q.changed.notify_all();
}

bool quit_pending() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    return in_q.quitting;
}

void set_ponder_move(const char* text) {
    std::lock_guard<std::mutex> guard(in_q.lock);
    in_q.ponder_text = text;
}

bool ponder_was_hit() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    return in_q.hit;
}

void wait_for_ponder_outcome() {
    std::unique_lock<std::mutex> guard(in_q.lock);
    in_q.changed.wait(guard, [] { return in_q.ponder_outcome; });
}

void listen_uci(bool until_stop, const UciPonder& ponder) {
    time_forget_hit();
    {
        std::lock_guard<std::mutex> guard(in_q.lock);
        in_q.uci_ponder = ponder;
    }
    listen(Listening::Uci, until_stop);
}

void wait_for_uci_answer(bool proven) {
    std::unique_lock<std::mutex> guard(in_q.lock);
    if (proven) {
        in_q.uci_ponder.until_stop_after_hit = false;
        if (!in_q.uci_ponder.on) in_q.until_stop = false;
    }
    in_q.changed.wait(guard, [] { return !in_q.until_stop || in_q.stopped || in_q.ended; });
}

void wait_for_stop() {
    std::unique_lock<std::mutex> guard(in_q.lock);
    in_q.changed.wait(guard, [] { return STOP_REQUESTED.load() || in_q.ended; });
}
