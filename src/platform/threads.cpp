// SPDX-License-Identifier: GPL-3.0-or-later
// The large-stack threads of each system, and the parallel loop beside them.
#include "platform/threads.h"

#include <system_error>
#include <thread>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <pthread.h>
#endif

#if defined(_WIN32)

namespace {

// Runs work on other threads in two ways: on a system thread whose stack size the caller picks,
// and as a loop of indexed tasks on standard threads. The system's thread call passes a single
// pointer, so small adapters turn it back into the function to run, or into a record of function
// and argument. A large-stack thread is either waited for on the spot or handed back as that
// record, which goes to the join once to be released.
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

// On the heap because the new thread reads body and arg after the starting call may have returned;
// the join deletes it only once the thread has ended.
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
    // The thread may be running before handle is assigned, so run_with_arg reads body and arg
    // alone, both set beforehand.
    t->handle = CreateThread(nullptr, stack_bytes, run_with_arg, t, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!t->handle) {
        delete t;
        return nullptr;
    }
    return t;
}

void join_large_stack_thread(LargeStackThread* thread) {
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

#else

namespace {

#if defined(__EMSCRIPTEN__)
// A wasm thread's stack holds only what the program addresses (the calls themselves are on the
// browser's own stack), and it is taken from the heap: a few megabytes are plenty.
constexpr size_t WASM_STACK_BYTES = size_t(4) << 20;
// The size asked for is ignored here: every thread gets 4 << 20 = 4194304 bytes.
size_t thread_stack_bytes(size_t) { return WASM_STACK_BYTES; }
#else
size_t thread_stack_bytes(size_t asked) { return asked; }
#endif

void* run_body(void* body) {
    reinterpret_cast<void (*)()>(body)();
    return nullptr;
}

}  // namespace

bool run_on_large_stack(void (*body)(), size_t stack_bytes) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_t thread;
    // A stack size the system rejects stops the chain before pthread_create, so thread holds a
    // value to join only when made is true.
    const bool made = pthread_attr_setstacksize(&attr, thread_stack_bytes(stack_bytes)) == 0 &&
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
    const bool made = pthread_attr_setstacksize(&attr, thread_stack_bytes(stack_bytes)) == 0 &&
                      pthread_create(&t->handle, &attr, run_with_arg, t) == 0;
    pthread_attr_destroy(&attr);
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

#endif

int hardware_threads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#endif
    // The standard lets this return 0 when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)

// A browser build without threads: one after the other.
void run_in_parallel(int count, const std::function<void(int)>& task) {
    for (int i = 0; i < count; i++) task(i);
}

#else

// With count 4 and a thread refused for task 2, tasks 1 and 3 get threads while the caller runs 0,
// then 2, then joins.
void run_in_parallel(int count, const std::function<void(int)>& task) {
    std::vector<std::thread> others;
    std::vector<int> refused;
    for (int i = 1; i < count; i++) {
        try {
            others.emplace_back(task, i);
        } catch (const std::system_error&) {
            refused.push_back(i);
        }
    }
    if (count > 0) task(0);
    // These start only after task 0 has returned, one by one, so no task may wait for another to
    // make progress.
    for (int i : refused) task(i);
    for (std::thread& t : others) t.join();
}

#endif
