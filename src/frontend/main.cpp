// Entry point: start-up, then the command loop on standard input.
#include <pthread.h>

#include <cstdio>

#include "frontend/commands.h"

namespace {

// Deep search lines recurse far; the loop runs on a thread with room for them.
constexpr size_t LOOP_STACK_BYTES = size_t(256) << 20;

void* run_loop(void*) {
    command_loop(stdin);
    return nullptr;
}

}  // namespace

int main() {
    start_up();
    pthread_attr_t attr;
    pthread_t loop;
    bool threaded = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, LOOP_STACK_BYTES) == 0 &&
                    pthread_create(&loop, &attr, run_loop, nullptr) == 0;
    if (threaded) pthread_join(loop, nullptr);
    else command_loop(stdin);
    end_program();
    return 0;
}
