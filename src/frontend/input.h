// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader of standard input. A thread reads whole lines into a queue that both
// protocols' loops consume, so that a search can react to what arrives while it runs: the
// protocol that starts a search hands the reader the table of words that search listens for.
#pragma once

#include <cstdio>
#include <string>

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

// What a line heard during a search does.
enum class Heard {
    Taken,  // answered (or acted on) at once: it never reaches the loop
    Waits,  // it waits in the queue for the loop, after the search
};
// What the end of the input does to a search.
enum class AtEnd {
    Runs,   // the search goes on to its own end
    Stops,  // the search ends; the loop then meets the end of the input
    Quits,  // the search ends, and the program ends once the protocol is done with it
    Finishes,  // the search runs to its own end, then the program ends
};

// The words one kind of search listens for. The reader calls react with the first two words of
// each line that arrives while the search runs (and of each line already waiting when it
// begins), and at_end when the input ends, both with its lock held: they may call the "table
// calls" below, and nothing that takes the lock.
struct ListenTable {
    Heard (*react)(const std::string& word, const std::string& arg);
    AtEnd (*at_end)();
};

// A search begins: STOP_REQUESTED is cleared, no ponder hit is pending, and the lines already
// waiting meet table. A "quit" that came during an earlier search, or an input that has ended
// (unless at_end says the search runs), stops it at once; an end that quits quits.
void listen(const ListenTable& table);
// The search is over: every later line waits for the loop again. True when the search was
// asked to end (stop_search) since it began.
bool stop_listening();
// "quit" arrived during a search, or the input ended with AtEnd::Quits: the program ends.
bool quit_pending();
// Blocks until done() holds or the input has ended; done is called with the lock held (so it
// reads what the tables write) each time a line or the end has been met.
void wait_for_reader(bool (*done)());
// Runs change with the lock held: a protocol changes what its table reads, while it may react.
void with_reader_lock(void (*change)());

// ---- table calls (with the lock held) ----
// Asks the running search to end (STOP_REQUESTED); later lines wait for the loop.
void stop_search();
// The program ends once the search is over ("quit" came).
void quit_after_search();
// stop_search() was called since the search began.
bool search_stopped();
// Lines wait for the loop before the one being met (or, at the end of the input, before the
// end): commands the front end sent before it, still to run.
bool lines_ahead();
// The input is a script (see input_open).
bool reading_script();
