#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the engine and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole suite there; any sanitizer report aborts the process and fails its test.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib/common.sh
build_engine build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_SANITIZE=ON
# a huge "memory" value must make the table halve: failed allocations return null here
export ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# six at a time at most: each instrumented search runs several times slower
jobs=$(cpu_count)
run_suite build-asan $(( jobs < 6 ? jobs : 6 ))
