// SPDX-License-Identifier: GPL-3.0-or-later
// Lines of text as the engine reads them from a stream, and the one question about a stream
// that differs between systems: is it a file.
#pragma once

#include <cstdio>
#include <string>

// One line exactly as it is in the input: every byte, NULs too, and its newline when it has
// one. False at the end of the input when no character was read.
bool read_raw_line(FILE* in, std::string& raw);
// One whole line of any length, without its newline; a NUL byte ends the line for the engine
// (the rest up to the newline is read and dropped). False at the end of the input when no
// character was read.
bool read_whole_line(FILE* in, std::string& line);

// Whether the stream reads a regular file (a script given as standard input), not a pipe or
// a terminal.
bool is_regular_file(FILE* in);
