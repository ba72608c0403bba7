// The one reader of standard input. A thread reads whole lines into a queue that both
// protocols' loops consume, so that a search can react to what arrives while it runs.
#pragma once

#include <cstdio>
#include <string>

// What the running search listens for; the reader meets each line that arrives with it.
enum class Listening {
    Idle,       // no search: every line waits for the loop
    Thinking,   // a game search on the engine's time: "?" moves now, "quit" ends it
    Pondering,  // on the opponent's time: the expected move is a hit, most else stops it
    Analysing,  // "." is answered at once, a change of position stops it
    Uci,        // "stop", "ponderhit" and "isready" are answered at once, "quit" ends it
};

// Starts the reader on in. A script (a regular file, or a stream bound to end) is read as a
// batch: its lines do not interrupt a game search and its end does not stop one.
void input_open(FILE* in, bool script);
// The reader is left reading (it may sit in a read of a terminal) or, with wait set, waited
// for: it then reaches the end of a stream bound to end, which the caller may close.
void input_close(bool wait);

// The next piece of input as the xboard and console loop reads it: at most size - 1 bytes of a
// line, its newline included when it fits (a longer line gives several pieces), cut at a NUL.
// False when the input has ended.
bool next_piece(char* piece, int size);
// The next whole line for UCI (the rest of a line a piece was taken from, first), cut at a NUL
// and without its line end. False when the input has ended.
bool next_whole_line(std::string& line);

// A search begins: STOP_REQUESTED is cleared, no ponder hit is pending, and the lines already
// waiting meet the reactions.
void listen(Listening what, bool until_stop = false);
// The search is over: every later line waits for the loop again.
void stop_listening();
// "quit" arrived during a search, or the input ended (outside a script): the program ends.
bool quit_pending();

// Pondering: the text of the expected move; a "usermove" of it during the ponder search is
// a hit, and the search goes on as Thinking with the budget from ponder_hit_budget, counted
// from the hit (time_left_cs: the clock of a "time" line that came during the ponder, or -1).
void set_ponder_move(const char* text);
bool ponder_was_hit();
extern double (*ponder_hit_budget)(double time_left_cs);
// Blocks until the ponder search has an outcome: a hit, or a line that stops it.
void wait_for_ponder_outcome();
// Blocks until a "stop" (or "quit", or the end of input) has asked the UCI search to end.
void wait_for_stop();

// A UCI "go ponder": searched with no budget until "ponderhit", which gives it hit_budget
// seconds counted from the hit; after the hit it waits for "stop" only if until_stop_after_hit.
struct UciPonder {
    bool on = false;
    double hit_budget = 0;
    bool until_stop_after_hit = false;
};
// A UCI search begins (listen for Listening::Uci): until_stop, it answers only on request.
void listen_uci(bool until_stop, const UciPonder& ponder);
// Blocks until the UCI search may answer: at once, unless it waits for a request ("infinite",
// or a ponder search before its hit); then until "stop", the hit or the end of input.
// proven: a mate the go asked for was proven, which needs no "stop".
void wait_for_uci_answer(bool proven);

// Answers "." during an analysis; set by the analysis unit.
extern void (*analysis_status_printer)();
