#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One game of quill (White) against Fairy-Max under Debian's xboard with no display, then
# checks on the saved game and xboard's debug log: a real result, no illegal move, no loss on
# time, no engine crash. Prints the lowest clock xboard gave quill ("time", centiseconds).
# Usage: xboard-game.sh NAME XBOARD-ARGS...  (the time control and any position options).
# OPPONENT names another engine command (a UCI one with -sUCI among the arguments, run through
# polyglot); QUILL_FIRST_MOVE, when set, is the move quill must play first.
set -euo pipefail
cd "$(dirname "$0")/../.."
name="$1"
shift

source .ci/lib/common.sh
need_packages xboard xvfb xauth fairymax
ensure_quill
quill="$PWD/build/quill"

work="$(mktemp -d "/tmp/quill-$name-XXXXXX")"
mkdir -p "$work/quill" "$work/fairymax" "$work/home"
book="$(dpkg -L gnuchess-book 2>/dev/null | grep '\.bin$' | head -n 1 || true)"
if [ -n "$book" ] && [ -f "$book" ]; then cp "$book" "$work/quill/book.bin"; fi

pgn="$work/game.pgn"
log="$work/xboard-debug.log"
echo "$name: files in $work"

# draws adjudicated after 120 moves so the run stays short; HOME points into the work
# directory so no settings file of the machine is read or written
status=0
HOME="$work/home" timeout -k 10 600 xvfb-run -a /usr/games/xboard \
  -noGUI -xexit -saveSettingsOnExit false -soundProgram true -xponder \
  -fcp "$quill" -fd "$work/quill" \
  -scp "${OPPONENT:-$FAIRYMAX}" -sd "$work/fairymax" \
  -matchGames 1 "$@" \
  -adjudicateDrawMoves 120 \
  -saveGameFile "$pgn" -debugMode true -nameOfDebugFile "$log" \
  </dev/null >"$work/xboard.out" 2>&1 || status=$?

fail() { echo "$name: $*" >&2; exit 1; }

[ "$status" -eq 0 ] || fail "xboard ended with status $status (see $work/xboard.out)"
[ -s "$pgn" ] || fail "no game was saved"
if grep -q '^\[Result "\*"\]' "$pgn"; then fail "the game ended without a result"; fi
grep -q '^\[White "Quill Vesk' "$pgn" || fail "quill did not play White"

ending="$(tr '\n' ' ' <"$pgn" | grep -oE '\{[^{}]*\} (1-0|0-1|1/2-1/2)' || true)"
[ -n "$ending" ] || fail "no game ending found"
echo "$name: game ended: $ending"
if grep -qiE 'time|forfeit|illegal|exit|crash|disconnect|resign|false' <<<"$ending"; then fail "bad ending: $ending"; fi
grep -qiE 'mate|stalemate|repetition|fifty|50|material|adjudication' <<<"$ending" || fail "unexpected ending: $ending"

if grep -E '<first : (Illegal move|Error|tellusererror)' "$log"; then fail "quill refused a command of the front end"; fi
if grep -iE 'illegal move.*(first|Quill)|exited unexpectedly|first chess program.*(exit|died|crash)' "$log"; then
  fail "the front end reports a fault of quill"
fi
moves="$(grep -c '<first : move ' "$log" || true)"
[ "$moves" -ge 10 ] || fail "quill made only $moves moves"
if [ -n "${QUILL_FIRST_MOVE:-}" ]; then
  first="$(grep -oE '<first : move (O-O(-O)?|[a-h][1-8][a-h][1-8][qrbn]?)' "$log" | head -n 1 | awk '{print $NF}')"
  [ "$first" = "$QUILL_FIRST_MOVE" ] || fail "quill's first move was '$first', not $QUILL_FIRST_MOVE"
fi
lowest="$(grep -oE '>first : time -?[0-9]+' "$log" | awk '{print $NF}' | sort -n | head -n 1)"
[ -n "$lowest" ] || fail "xboard never sent quill its clock"
[ "$lowest" -gt 0 ] || fail "quill's clock reached $lowest cs"
echo "$name: $moves quill moves, lowest clock quill was given: $lowest cs"
