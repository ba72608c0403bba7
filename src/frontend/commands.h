// The command loop, its dispatch table and the state it keeps between commands.
#pragma once

#include <cstdio>

#include "board/types.h"

constexpr int LINE_SIZE = 256;  // 255 characters and the terminator
constexpr int WORD_SIZE = 256;

extern int xboard_mode;
extern int force_mode;
extern int engine_replied;
extern Move last_move;
extern double level_time_per_move;
// No position exists until new, setboard or a test command sets one up.
extern bool position_set;

enum class Next { Continue, End };

using Handler = Next (*)(const char* line, const char* args);

struct Command {
    const char* word;
    bool contains;  // containment match; otherwise the whole word must equal it
    Handler run;
    const char* help;  // the one line "help" prints for it
};

// The dispatch table, in the order it is tried; "help" prints it.
extern const Command CommandTable[];
extern const size_t COMMAND_COUNT;

// Runs the first command of the table that matches the first word of line.
Next dispatch(const char* line);

// Reads and runs lines until a command ends the program or the input ends. in_ends tells that
// in is a stream bound to end (not a terminal or pipe), so every thread reading it may be
// waited for before the caller closes it.
void command_loop(FILE* in, bool in_ends = false);

void print_banner();
void start_up();
void end_program();
