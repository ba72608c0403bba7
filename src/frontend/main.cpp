// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: start-up, then the command loop on standard input.
#include <cstddef>
#include <cstdio>

#include "frontend/commands.h"
#include "platform/threads.h"

namespace {

// Deep search lines recurse far; the loop runs on a thread with room for them.
constexpr size_t LOOP_STACK_BYTES = size_t(256) << 20;

void run_loop() { command_loop(stdin); }

}  // namespace

int main() {
    start_up();
    if (!run_on_large_stack(run_loop, LOOP_STACK_BYTES)) run_loop();
    end_program();
    return 0;
}
