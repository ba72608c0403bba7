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
source .ci/lib/xboard.sh
xboard_prepare "$name" "$name"
xboard_give_book
pgn="$work/xboard.pgn"
log="$work/xboard.log"
echo "$name: files in $work"

# draws adjudicated after 120 moves so the run stays short
xboard_match xboard 600 -xponder -matchGames 1 "$@" -adjudicateDrawMoves 120

[ -s "$pgn" ] || fail "no game was saved"
if grep -q '^\[Result "\*"\]' "$pgn"; then fail "the game ended without a result"; fi
grep -q '^\[White "Quill Vesk' "$pgn" || fail "quill did not play White"

ending="$(tr '\n' ' ' <"$pgn" | grep -oE '\{[^{}]*\} (1-0|0-1|1/2-1/2)' || true)"
[ -n "$ending" ] || fail "no game ending found"
echo "$name: game ended: $ending"
xboard_check_ending "$ending"

xboard_check_log "$log"
xboard_count_moves "$log" 10
if [ -n "${QUILL_FIRST_MOVE:-}" ]; then
  first="$( (grep -oE '<first : move (O-O(-O)?|[a-h][1-8][a-h][1-8][qrbn]?)' "$log" || true) | head -n 1 | awk '{print $NF}')"
  [ "$first" = "$QUILL_FIRST_MOVE" ] || fail "quill's first move was '$first', not $QUILL_FIRST_MOVE"
fi
lowest="$( (grep -oE '>first : time -?[0-9]+' "$log" || true) | awk '{print $NF}' | sort -n | head -n 1)"
[ -n "$lowest" ] || fail "xboard never sent quill its clock"
[ "$lowest" -gt 0 ] || fail "quill's clock reached $lowest cs"
echo "$name: $moves quill moves, lowest clock quill was given: $lowest cs"
