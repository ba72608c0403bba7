// SPDX-License-Identifier: GPL-3.0-or-later
// Each system's calls for the machine's memory and for large zeroed blocks.
#include "platform/memory.h"

#include <cstdlib>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#elif defined(__APPLE__)
#include <sys/sysctl.h>
#include <sys/types.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

// The smallest page of the systems built for; a larger page is touched more than once.
constexpr size_t SMALLEST_PAGE_BYTES = 4096;

void make_resident(void* part, size_t bytes) {
    // volatile: a store of the zero already there must still be made
    volatile char* const bytes_of = static_cast<volatile char*>(part);
    for (size_t i = 0; i < bytes; i += SMALLEST_PAGE_BYTES) bytes_of[i] = 0;
    if (bytes > 0) bytes_of[bytes - 1] = 0;
}

#if defined(_WIN32)

int64_t physical_memory_bytes() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return int64_t(status.ullTotalPhys);
}

// Committed pages of VirtualAlloc are zero and 64 KB aligned.
void* allocate_large(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void free_large(void* block) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

#else

#if defined(__EMSCRIPTEN__)

// The browser's memory is the wasm heap, grown up to its set maximum.
int64_t physical_memory_bytes() { return int64_t(emscripten_get_heap_max()); }

#elif defined(__APPLE__)

int64_t physical_memory_bytes() {
    int64_t bytes = 0;
    size_t size = sizeof bytes;
    if (sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) != 0) return 0;
    return bytes;
}

#else

int64_t physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return int64_t(pages) * page_size;
}

#endif

namespace {

constexpr size_t HUGE_PAGE_BYTES = size_t(2) << 20;
constexpr size_t CACHE_LINE_BYTES = 64;

// Asks for huge pages under the whole huge pages of a block: fewer TLB misses while it is
// probed, and fewer page faults as it is first touched.
void advise_huge_pages([[maybe_unused]] void* block, [[maybe_unused]] size_t bytes) {
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace

// calloc, because the C library knows when its memory is fresh from the system and then does
// not write the zeros itself (and a sanitizer's allocator keeps its limits on it). The block
// is aligned inside a slightly larger one, whose start is kept just before it.
void* allocate_large(size_t bytes) {
    const size_t align = bytes >= HUGE_PAGE_BYTES ? HUGE_PAGE_BYTES : CACHE_LINE_BYTES;
    if (bytes > SIZE_MAX - align - sizeof(void*)) return nullptr;
    char* base = static_cast<char*>(std::calloc(1, bytes + align + sizeof(void*)));
    if (!base) return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(base) + sizeof(void*);
    char* block = base + ((first + align - 1) / align * align - reinterpret_cast<uintptr_t>(base));
    reinterpret_cast<void**>(block)[-1] = base;
    if (align == HUGE_PAGE_BYTES) advise_huge_pages(block, bytes / HUGE_PAGE_BYTES * HUGE_PAGE_BYTES);
    return block;
}

void free_large(void* block) {
    if (block) std::free(static_cast<void**>(block)[-1]);
}

#endif
