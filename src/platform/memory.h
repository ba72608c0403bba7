// SPDX-License-Identifier: GPL-3.0-or-later
// Memory as each system gives it: how much the machine has, and storage for a large table.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest transposition table in megabytes the build can hold: a browser's wasm heap ends
// at 2 GB (see cmake/wasm.cmake), and half of it is the table's at most.
#if defined(__EMSCRIPTEN__)
constexpr int64_t LARGEST_TABLE_MB = 1024;
#else
constexpr int64_t LARGEST_TABLE_MB = 65536;
#endif

// The machine's physical memory in bytes, 0 when the system does not say.
int64_t physical_memory_bytes();

// Zeroed storage for a large table, aligned to 64 bytes at least, and on huge pages where the
// system offers them; null when the memory is not there. The zeros come from the system as it
// maps the pages in, so a fresh block costs nothing until it is touched. Released with
// free_large alone.
void* allocate_large(size_t bytes);
void free_large(void* block);
// Maps in every page of a part of a block from allocate_large, still zero, by writing a zero
// into each: its first use then faults no page in.
void make_resident(void* part, size_t bytes);
