#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real xboard games of quill (White) against Fairy-Max, each checked as CI checks one: a real
# result, no illegal move, no loss on time, no crash. Prints each game's ending and the lowest
# clock xboard gave quill, then the tally.
#   bench/xboard_games.sh GAMES [AT_ONCE] -- XBOARD-ARGS...
# e.g. bench/xboard_games.sh 20 4 -- -tc 0:30 -inc 0          (sudden death, 30 s)
#      bench/xboard_games.sh 20 4 -- -tc 1 -inc 0 -smpCores 4 (1 minute, 4 threads)
set -uo pipefail
cd "$(dirname "$0")/.."
games="${1:?games}"; shift
at_once=4
[ $# -gt 0 ] && [ "$1" != -- ] && { at_once="$1"; shift; }
[ $# -gt 0 ] && [ "$1" = -- ] && shift
out="$(mktemp -d /tmp/quill-xboard-games-XXXXXX)"
for ((g = 1; g <= games; g++)); do
    while [ "$(jobs -rp | wc -l)" -ge "$at_once" ]; do sleep 1; done
    (bash .ci/lib/xboard-game.sh "game$g" "$@" >"$out/$g.log" 2>&1; echo $? >"$out/$g.rc") &
    sleep 2  # each xvfb-run looks for a free display in turn
done
wait
passed=0 forfeits=0
for ((g = 1; g <= games; g++)); do
    rc="$(cat "$out/$g.rc")"
    [ "$rc" = 0 ] && passed=$((passed + 1))
    grep -qiE 'time|forfeit' "$out/$g.log" && grep -q 'bad ending' "$out/$g.log" && forfeits=$((forfeits + 1))
    echo "game $g: $(grep -hE 'game ended|lowest clock|FAILED|bad ending|: ' "$out/$g.log" | grep -v 'files in' | tr '\n' ' ')"
done
echo "xboard games ($*): $passed of $games passed the checks; $forfeits lost on time; logs in $out"
