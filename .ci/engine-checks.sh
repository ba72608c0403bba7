#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end checks of one built engine, started by the command given as arguments (for example
# "wine build-win-x86_64/quill.exe"): exact lines for perft, hash, the xboard handshake, a timed
# xboard search, a UCI fixed-depth search and the EPD test. The fixed-depth figures are the same
# on every platform; a build that differs searches differently. Windows builds end their lines
# with CR LF, as Windows front ends expect; the CR is dropped before comparing.
# QUILL_EXPECTED_NAME overrides the name line (macOS builds carry no "WZ"); QUILL_EXPECT_CRLF=1
# also asks that every line end in CR LF.
set -uo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
name="${QUILL_EXPECTED_NAME:-Quill Vesk 0210 WZ}"
engine=()
for a in "$@"; do  # paths stay valid after the move to the scratch directory
  if [ -e "$a" ]; then engine+=("$(cd "$(dirname "$a")" && pwd)/$(basename "$a")"); else engine+=("$a"); fi
done
[ ${#engine[@]} -gt 0 ] || { echo "usage: $0 ENGINE-COMMAND..." >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/quill-checks-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$src/tests/frontend/wac_first5.epd" "$work/"
cd "$work"  # no book.bin here: every move comes from the search

failed=0
# talk INPUT: runs the engine on INPUT, leaves its output (CR dropped) in $out, its status in $status
talk() {
  printf '%b' "$1" >input.txt
  status=0
  timeout 300 "${engine[@]}" <input.txt >output.txt 2>/dev/null || status=$?
  out="$(tr -d '\r' <output.txt)"
}
# same WHAT EXPECTED ACTUAL
same() {
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1"; diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/     /'
    failed=1
  fi
}

talk 'perft\n'
same "perft: node count" "Nodecount:119060324 " "$(grep '^Nodecount:' <<<"$out")"
same "perft: exit status" 0 "$status"

talk 'hash\nquit\n'
same "hash: the seven keys" "# hash 463b96181691fc9c 
# hash 823c9b50fd114196 
# hash 756b94461c50fb0 
# hash 662fafb965db29d4 
# hash 22a48b5a8e47ff78 
# hash 652a607ca3f242c1 
# hash fdd303c946bdd9 " "$(grep '^# hash' <<<"$out")"

talk 'xboard\nprotover 2\nquit\n'
same "xboard/protover 2: whole output" "
$name by the Quill Vesk developers
a bitboard chess engine for the xboard protocol

> 
feature done=0
feature myname=\"$name\"
feature reuse=1
feature setboard=1
feature memory=1
feature smp=1
feature usermove=1
feature san=0
feature time=1
feature debug=1
feature option=\"UCI_LimitStrength -check 0\"
feature option=\"UCI_Elo -spin 1830 840 1830\"
feature option=\"OwnBook -check 1\"
feature option=\"Clear Hash -button\"
feature option=\"Style -combo Classic /// Full\"
feature variants=\"normal,fischerandom\"
feature done=1" "$out"
if [ "${QUILL_EXPECT_CRLF:-0}" = 1 ]; then
  same "xboard/protover 2: every line ends in CR LF" "$(grep -c '' output.txt)" "$(grep -c $'\r$' output.txt)"
fi

talk 'xboard\nprotover 2\nnew\nst 1\ngo\nquit\n'
moves="$(grep '^move ' <<<"$out")"
if grep -Eqx 'move [a-h][1-8][a-h][1-8][qrbn]? ?' <<<"$moves" && [ "$(wc -l <<<"$moves")" -eq 1 ]; then
  echo "ok   xboard st 1: ${moves% }"
else
  echo "FAIL xboard st 1: no single move line"; printf '%s\n' "$out" | tail -n 5 | sed 's/^/     /'
  failed=1
fi

# 4096 MB is 2^32 bytes: a 32-bit build must shrink the table, not wrap its size to nothing
talk 'xboard\nmemory 4096\nnew\nsd 4\ngo\nquit\n'
same "xboard memory 4096: a search still plays" "move g1f3 " "$(grep '^move ' <<<"$out")"

talk 'uci\nposition startpos\ngo depth 6\n'
same "uci: id name" "id name $name" "$(grep '^id name' <<<"$out")"
same "uci go depth 6: last line and result" "info depth 6 seldepth 11 score cp 0 time T nodes 16063 nps N hashfull 1 pv g1f3 g8f6 b1c3 b8c6 e2e3 d7d6
bestmove g1f3 ponder g8f6" "$(grep '^info depth 6 \|^bestmove' <<<"$out" | sed -E 's/ time [0-9]+ / time T /; s/ nps [0-9]+ / nps N /')"

talk 'test wac_first5.epd\n'
same "test: report" "found 4 from 5: 
total nodes: 239867 " "$(grep '^found [0-9]* from\|^total nodes' <<<"$out")"
same "test: exit status" 0 "$status"

exit $failed
