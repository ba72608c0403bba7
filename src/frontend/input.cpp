// The reader thread, its queue, and how a running search meets the lines that arrive.
#include "frontend/input.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "frontend/platform.h"
#include "search/root_limits.h"
#include "search/search_state.h"
#include "search/time_policy.h"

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

    // a UCI ponder search: "ponderhit" gives it the go's budget, counted from the hit, which the
    // search takes up at its next clock test (uci_confirm_stop)
    UciPonder uci_ponder;
    bool uci_hit_pending = false;
    Clock::time_point uci_hit_time;

    std::thread watchdog;  // ends a search that a ponder hit gave a budget
    bool watching = false;

    std::string current;  // the line the xboard loop takes pieces from
    size_t offset = 0;
    bool have_current = false;
};

// Never destroyed: the reader may still sit in a read when the program exits.
Input& in_q = *new Input;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Words 0 and 1 of a line as the loop sees it: up to its first NUL.
void words_of(const std::string& raw, std::string& word, std::string& arg) {
    const char* c = raw.c_str();
    auto take = [&c](std::string& into) {
        into.clear();
        while (*c && is_blank(*c)) c++;
        while (*c && !is_blank(*c)) into += *c++;
    };
    take(word);
    take(arg);
}

bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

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

// A ponder hit's budget, as a search on the engine's own time keeps it: no new iteration
// after half of it, and the end at all of it.
void watch(Clock::time_point half, Clock::time_point end) {
    std::unique_lock<std::mutex> guard(in_q.lock);
    in_q.changed.wait_until(guard, half, [] { return !in_q.watching; });
    if (!in_q.watching) return;
    STOP_AFTER_ITERATION = true;
    in_q.changed.wait_until(guard, end, [] { return !in_q.watching; });
    if (in_q.watching) STOP_REQUESTED = true;
}

// How the running search meets one line (with the lock held); true when the line is taken
// here and never reaches the loop.
bool react(const std::string& raw) {
    if (in_q.mode == Listening::Idle) return false;
    std::string word, arg;
    words_of(raw, word, arg);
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
                in_q.uci_hit_pending = true;
                in_q.uci_hit_time = Clock::now();
                in_q.until_stop = in_q.uci_ponder.until_stop_after_hit;
                STOP_REQUESTED = true;  // the search's clock test then asks uci_confirm_stop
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
            if (word.find("usermove") != std::string::npos && same_text(arg, in_q.ponder_text)) {
                in_q.hit = true;
                in_q.ponder_outcome = true;
                in_q.mode = Listening::Thinking;
                const double seconds = ponder_hit_budget ? ponder_hit_budget(in_q.ponder_clock_cs) : 0.0;
                in_q.watching = true;
                const auto budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
                const auto now = Clock::now();
                in_q.watchdog = std::thread(watch, now + budget / 2, now + budget);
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
    STOP_REQUESTED = false;
    STOP_AFTER_ITERATION = false;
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
    std::thread done;
    {
        std::lock_guard<std::mutex> guard(in_q.lock);
        in_q.mode = Listening::Idle;
        in_q.watching = false;
        done = std::move(in_q.watchdog);
        in_q.changed.notify_all();
    }
    if (done.joinable()) done.join();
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
    {
        std::lock_guard<std::mutex> guard(in_q.lock);
        in_q.uci_ponder = ponder;
        in_q.uci_hit_pending = false;
    }
    listen(Listening::Uci, until_stop);
}

bool uci_confirm_stop() {
    std::lock_guard<std::mutex> guard(in_q.lock);
    if (in_q.stopped || !in_q.uci_hit_pending) return true;
    in_q.uci_hit_pending = false;
    STOP_REQUESTED = false;
    if (in_q.uci_ponder.hit_optimum > 0) {
        // the time already pondered is part of the move's: past the optimum the search ends
        // at once, with the iterations it has completed
        budget_origin = 0;
        max_time_per_move = in_q.uci_ponder.hit_budget;
        policy_replan({in_q.uci_ponder.hit_optimum, in_q.uci_ponder.hit_budget});
        return elapsed >= policy_target();
    }
    // a hit that waited in the queue came before the search started
    budget_origin = std::max(0.0, std::chrono::duration<double>(in_q.uci_hit_time - start).count());
    max_time_per_move = budget_origin + in_q.uci_ponder.hit_budget;
    return false;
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
