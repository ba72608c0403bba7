// SPDX-License-Identifier: GPL-3.0-or-later
// The command loop, its dispatch table and the program's start and end.
#pragma once

#include <cstdio>

#include "frontend/command.h"

extern const char* const ENGINE_NAME;

// Set by "xboard": a front end speaks the xboard protocol, so no prompt is printed.
extern int xboard_mode;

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
