// What differs between Windows, Linux and macOS, and nothing else: every other file is
// standard C++ and calls these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Runs body on a new thread with stack_bytes of stack and waits for it. False when no such
// thread could be made; body has not run then.
bool run_on_large_stack(void (*body)(), size_t stack_bytes);

// A thread that runs body(arg) with stack_bytes of stack, to be waited for with
// join_large_stack_thread; null when no such thread could be made.
struct LargeStackThread;
LargeStackThread* start_large_stack_thread(void (*body)(void*), void* arg, size_t stack_bytes);
void join_large_stack_thread(LargeStackThread* thread);

// The machine's physical memory in bytes, 0 when the system does not say.
int64_t physical_memory_bytes();

// Storage for a large table, on huge pages where the system offers them; null when the
// memory is not there. Released with std::free.
void* allocate_large(size_t bytes);

// Equal but for the case of ASCII letters.
bool equal_ignoring_case(std::string_view a, std::string_view b);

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
