#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Side by side on a shared machine: runs two quill_bench binaries in turn (A B A B ...) and
# prints the median of each figure, then times Debian's Stockfish "go perft 6" against the
# perft of the first binary, also in turn.
#   bench/compare.sh NEW_BENCH OLD_BENCH [RUNS] [EPD]
# (EPD may be --full: the full style's bench, then no perft and no Stockfish.)
# Pin it to a core of your own: taskset -c N bench/compare.sh ...
# The search figure is nodes per second of the fixed-depth search (the time of the tables'
# emptying and of perft left out); both binaries must print the same node total.
set -eu
new=$1 old=$2 runs=${3:-5} epd=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

i=0
while [ $i -lt "$runs" ]; do
    "$new" $epd >"$tmp/new.$i"
    "$old" $epd >"$tmp/old.$i"
    i=$((i + 1))
done
for who in new old; do
    tail -n 1 "$tmp/$who."* | awk '/nodes/ {print $1}' | sort -u >"$tmp/$who.total"
    cat "$tmp/$who."* | awk '/nodes/ && NF == 4 {print $3}' | median >"$tmp/$who.nps"
    cat "$tmp/$who."* | awk '/^perft/ {print $7}' | median >"$tmp/$who.perft"
done
echo "node totals: new $(cat "$tmp/new.total" | tr '\n' ' ')old $(cat "$tmp/old.total" | tr '\n' ' ')"
echo "search nps median: new $(cat "$tmp/new.nps") old $(cat "$tmp/old.nps")" \
    "ratio $(echo "$(cat "$tmp/new.nps") $(cat "$tmp/old.nps")" | awk '{printf "%.3f", $1 / $2}')"
[ "$epd" = --full ] && exit 0  # the full style's bench has no perft
echo "perft 6 leaves/s median: new $(cat "$tmp/new.perft") old $(cat "$tmp/old.perft")" \
    "ratio $(echo "$(cat "$tmp/new.perft") $(cat "$tmp/old.perft")" | awk '{printf "%.3f", $1 / $2}')"

sf=${STOCKFISH:-/usr/games/stockfish}
[ -x "$sf" ] || exit 0
: >"$tmp/sf" ; : >"$tmp/q"
i=0
while [ $i -lt "$runs" ]; do
    "$new" --perft | awk '{print $5}' >>"$tmp/q"
    t0=$(date +%s.%N)
    printf 'position startpos\ngo perft 6\nquit\n' | "$sf" >/dev/null
    t1=$(date +%s.%N)
    echo "$t0 $t1" | awk '{print $2 - $1}' >>"$tmp/sf"
    i=$((i + 1))
done
q=$(median <"$tmp/q") s=$(median <"$tmp/sf")
echo "perft 6 seconds median: quill $q stockfish $s (whole process) ratio $(echo "$s $q" | awk '{printf "%.2f", $1 / $2}')"
