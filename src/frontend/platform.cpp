// The platform's own calls, each behind the one branch that needs it.
#include "frontend/platform.h"

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pthread.h>
#if defined(__APPLE__)
#include <sys/sysctl.h>
#include <sys/types.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif
#endif

#if defined(_WIN32)

namespace {

// Wraps the system calls that differ between platforms: threads with a chosen stack size, the
// amount of physical memory, large allocations and file type, beside portable line reading. The
// preprocessor picks one implementation of each. Threads come in two forms: one runs a plain
// function and blocks until it ends, the other returns a heap-allocated record that the caller
// must hand to the join function, which frees it. Small trampolines adapt the body to the
// signature the system expects.
DWORD WINAPI run_body(LPVOID body) {
    reinterpret_cast<void (*)()>(body)();
    return 0;
}

}  // namespace

bool run_on_large_stack(void (*body)(), size_t stack_bytes) {
    // reserve, not commit: the pages are taken only as the recursion reaches them
    HANDLE thread = CreateThread(nullptr, stack_bytes, run_body, reinterpret_cast<LPVOID>(body),
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) return false;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

// Shared by the starter and the new thread, which reads body and arg from it, so it must outlive
// the thread's start.
struct LargeStackThread {
    HANDLE handle;
    void (*body)(void*);
    void* arg;
};

namespace {

DWORD WINAPI run_with_arg(LPVOID thread) {
    LargeStackThread* t = static_cast<LargeStackThread*>(thread);
    t->body(t->arg);
    return 0;
}

}  // namespace

LargeStackThread* start_large_stack_thread(void (*body)(void*), void* arg, size_t stack_bytes) {
    LargeStackThread* t = new LargeStackThread{nullptr, body, arg};
    // The thread may run before handle is assigned; that is harmless because run_with_arg reads
    // only body and arg.
    t->handle = CreateThread(nullptr, stack_bytes, run_with_arg, t, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!t->handle) {
        delete t;
        return nullptr;
    }
    return t;
}

// Call once per started thread: the record is deleted here, after the wait, and the pointer is
// dead afterwards.
void join_large_stack_thread(LargeStackThread* thread) {
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

int64_t physical_memory_bytes() {
    MEMORYSTATUSEX status;
    // The call fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return int64_t(status.ullTotalPhys);
}

#else

namespace {

void* run_body(void* body) {
    reinterpret_cast<void (*)()>(body)();
    return nullptr;
}

}  // namespace

bool run_on_large_stack(void (*body)(), size_t stack_bytes) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    // The thread is created only if the stack size was accepted, so body never runs on a smaller
    // default stack. The attributes are released on both outcomes, as a created thread no longer
    // needs them.
    const bool made = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
                      pthread_create(&thread, &attr, run_body, reinterpret_cast<void*>(body)) == 0;
    pthread_attr_destroy(&attr);
    if (made) pthread_join(thread, nullptr);
    return made;
}

struct LargeStackThread {
    pthread_t handle;
    void (*body)(void*);
    void* arg;
};

namespace {

void* run_with_arg(void* thread) {
    LargeStackThread* t = static_cast<LargeStackThread*>(thread);
    t->body(t->arg);
    return nullptr;
}

}  // namespace

LargeStackThread* start_large_stack_thread(void (*body)(void*), void* arg, size_t stack_bytes) {
    LargeStackThread* t = new LargeStackThread{pthread_t(), body, arg};
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        delete t;
        return nullptr;
    }
    const bool made = pthread_attr_setstacksize(&attr, stack_bytes) == 0 &&
                      pthread_create(&t->handle, &attr, run_with_arg, t) == 0;
    pthread_attr_destroy(&attr);
    // No thread took the record, so it is still owned here and is freed before reporting failure.
    if (!made) {
        delete t;
        return nullptr;
    }
    return t;
}

void join_large_stack_thread(LargeStackThread* thread) {
    pthread_join(thread->handle, nullptr);
    delete thread;
}

#if defined(__APPLE__)

int64_t physical_memory_bytes() {
    int64_t bytes = 0;
    // Holds the buffer size going in and the number of bytes written coming out.
    size_t size = sizeof bytes;
    if (sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) != 0) return 0;
    return bytes;
}

#else

int64_t physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot determine.
    if (pages <= 0 || page_size <= 0) return 0;
    // Widened before multiplying, since long may have 32 bits: 1048576 pages of 4096 bytes are
    // already 4 GiB.
    return int64_t(pages) * page_size;
}

#endif
#endif

#if defined(__linux__)

namespace {

constexpr size_t HUGE_PAGE_BYTES = size_t(2) << 20;

}  // namespace

// Large tables on huge pages: fewer page faults while the table is cleared and fewer TLB
// misses while it is probed.
void* allocate_large(size_t bytes) {
    // A request below one 2 MiB page could not fill it, so it takes the ordinary heap. std::free
    // releases either kind.
    if (bytes < HUGE_PAGE_BYTES) return std::malloc(bytes);
    void* p = std::aligned_alloc(HUGE_PAGE_BYTES, bytes);
#ifdef MADV_HUGEPAGE
    // Only advice: if the kernel declines, the memory stays usable on normal pages, so the result
    // is ignored.
    if (p) madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

#else

void* allocate_large(size_t bytes) { return std::malloc(bytes); }

#endif

namespace {

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

bool read_raw_line(FILE* in, std::string& raw) {
    raw.clear();
    // c is an int so that a 0xFF byte stays distinct from EOF.
    for (int c; (c = std::getc(in)) != EOF;) {
        raw += char(c);
        if (c == '\n') break;
    }
    // A last line without a newline still counts; only a read that got no byte reports the end.
    return !raw.empty();
}

bool read_whole_line(FILE* in, std::string& line) {
    if (!read_raw_line(in, line)) return false;
    // Cutting at the NUL comes before the newline test: "ab", NUL, "cd" and a newline give "ab",
    // and there is no newline left to remove. A bare newline gives an empty line and true.
    line.resize(std::strlen(line.c_str()));  // a NUL ends the line for the engine
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

bool is_regular_file(FILE* in) {
#if defined(_WIN32)
    struct _stat st;
    return _fstat(_fileno(in), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat st;
    return fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode);
#endif
}
