#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Two builds of a benchmark side by side: A on one CPU and B on another at the same time, then
# swapped, ROUNDS times; prints the best, mean and median search nps of each (and its node
# total, which must match). A .js benchmark runs under Node, anything else as a program:
#   bench/wasm_ab.sh ROUNDS CPU1 CPU2 A B
#   e.g. bench/wasm_ab.sh 8 0 1 old/quill_bench.js web/dist/quill_bench.js
# At once, not in turn: the load of a shared machine drifts within a minute, and both builds
# see the same drift. Swapped, so that a slower CPU slows both alike.
set -eu
rounds=$1 cpu1=$2 cpu2=$3 a=$4 b=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # CPU BENCHMARK FILE
    case $2 in
        *.js) taskset -c "$1" node "$2" ;;
        *) taskset -c "$1" "$2" ;;
    esac | tail -n 1 | awk '{print $1, $3}' >>"$tmp/$3"
}
i=0
while [ $i -lt "$rounds" ]; do
    run "$cpu1" "$a" A & run "$cpu2" "$b" B & wait
    run "$cpu1" "$b" B & run "$cpu2" "$a" A & wait
    i=$((i + 1))
done
for who in A B; do
    sort -k2 -n "$tmp/$who" | awk -v who="$who" '{n[NR] = $1; v[NR] = $2; s += $2}
        END {printf "%s %s nodes  best %9d  mean %9d  median %9d nps  (%d runs)\n",
                    who, n[1], v[NR], s / NR, v[int((NR + 1) / 2)], NR}'
done
