#!/usr/bin/env bash
# Builds the engine and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite there; any sanitizer report aborts the process and fails its test.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib/common.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_SANITIZE=ON
cmake --build build-asan -j "$(nproc)"
# a huge "memory" value must make the table halve: failed allocations return null here
export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan 6
