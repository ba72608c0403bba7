#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's engines against the native one, each alone on one core: runs the native
# quill_bench and the wasm benchmarks under Node (threaded build, then single-threaded) in
# turn, pinned to one CPU, and prints the best search nps of each and its ratio to native.
#   bench/wasm_speed.sh [RUNS] [CPU]      (from the repository root, after building both:
#                                          build/quill_bench and web/dist/quill_bench*.js)
# Best, not median: on a shared machine the other work only ever slows a run down.
set -eu
runs=${1:-3} cpu=${2:-2}
native=${QUILL_NATIVE_BENCH:-build/quill_bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

nps() { tail -n 1 | awk '{print $1, $3}'; }
i=0
while [ $i -lt "$runs" ]; do
    taskset -c "$cpu" "$native" | nps >>"$tmp/native"
    taskset -c "$cpu" node web/dist/quill_bench.js | nps >>"$tmp/threaded"
    taskset -c "$cpu" node web/dist/quill_bench_st.js | nps >>"$tmp/single"
    i=$((i + 1))
done
best() { sort -k2 -n "$tmp/$1" | tail -n 1; }
base=$(best native | awk '{print $2}')
for who in native threaded single; do
    best "$who" | awk -v who="$who" -v base="$base" \
        '{printf "%-9s %s nodes %9d nps  %.3f of native\n", who, $1, $2, $2 / base}'
done
