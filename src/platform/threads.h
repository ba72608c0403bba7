// SPDX-License-Identifier: GPL-3.0-or-later
// Threads the standard library cannot make: with a stack of a chosen size. And work spread
// over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

// Runs body on a new thread with stack_bytes of stack and waits for it. False when no such
// thread could be made; body has not run then.
bool run_on_large_stack(void (*body)(), size_t stack_bytes);

// A thread that runs body(arg) with stack_bytes of stack, to be waited for with
// join_large_stack_thread; null when no such thread could be made.
struct LargeStackThread;
LargeStackThread* start_large_stack_thread(void (*body)(void*), void* arg, size_t stack_bytes);
void join_large_stack_thread(LargeStackThread* thread);

// The threads the machine runs at once (at least 1).
int hardware_threads();

// Runs task(0) .. task(count - 1) at the same time, task 0 on the calling thread, and returns
// when all have ended. A thread the system refuses leaves its task to the caller.
void run_in_parallel(int count, const std::function<void(int)>& task);
