#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two games of quill against Fairy-Max under Debian's xboard with no display, then checks on the
# saved games and xboard's debug log: a real result for each game, no illegal move, no loss on
# time, no engine crash.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_packages xboard xvfb xauth fairymax
ensure_quill
quill="$PWD/build/quill"

work="$(mktemp -d /tmp/quill-match-XXXXXX)"
mkdir -p "$work/quill" "$work/fairymax" "$work/home"
# the engine plays its opening from book.bin in its directory when the package is there
book="$(dpkg -L gnuchess-book 2>/dev/null | grep '\.bin$' | head -n 1 || true)"
if [ -n "$book" ] && [ -f "$book" ]; then cp "$book" "$work/quill/book.bin"; fi

pgn="$work/games.pgn"
log="$work/xboard-debug.log"
echo "match files in $work"

# 40 moves in 30 seconds, repeating; draws adjudicated after 100 moves so the run stays short.
# HOME points into the work directory so no settings file of the machine is read or written.
status=0
HOME="$work/home" timeout -k 10 900 xvfb-run -a /usr/games/xboard \
  -noGUI -xexit -saveSettingsOnExit false -soundProgram true -xponder \
  -fcp "$quill" -fd "$work/quill" \
  -scp "$FAIRYMAX" -sd "$work/fairymax" \
  -matchGames 2 -matchPause 1000 -tc 0:30 -mps 40 \
  -adjudicateDrawMoves 100 \
  -saveGameFile "$pgn" -debugMode true -nameOfDebugFile "$log" \
  </dev/null >"$work/xboard.out" 2>&1 || status=$?

fail() { echo "xboard match: $*" >&2; exit 1; }

[ "$status" -eq 0 ] || fail "xboard ended with status $status (see $work/xboard.out)"
[ -s "$pgn" ] || fail "no games were saved"

games="$(grep -c '^\[Result ' "$pgn" || true)"
[ "$games" -eq 2 ] || fail "expected 2 saved games, found $games"
if grep -q '^\[Result "\*"\]' "$pgn"; then fail "a game ended without a result"; fi

# the closing comment of each game says how it ended
mapfile -t endings < <(tr '\n' ' ' <"$pgn" | grep -oE '\{[^{}]*\} (1-0|0-1|1/2-1/2)' || true)
[ "${#endings[@]}" -eq 2 ] || fail "expected 2 game endings, found ${#endings[@]}: ${endings[*]:-}"
for e in "${endings[@]}"; do
  echo "game ended: $e"
  if grep -qiE 'time|forfeit|illegal|exit|crash|disconnect|resign|false' <<<"$e"; then fail "bad ending: $e"; fi
  grep -qiE 'mate|stalemate|repetition|fifty|50|material|adjudication' <<<"$e" || fail "unexpected ending: $e"
done

grep -q '^\[White "Quill Vesk' "$pgn" || fail "quill never played White"
grep -q '^\[Black "Quill Vesk' "$pgn" || fail "quill never played Black"

# quill rejecting a move of the front end, or the front end rejecting one of quill's
if grep -E '<first : (Illegal move|Error)' "$log"; then fail "quill refused a command of the front end"; fi
if grep -iE 'illegal move.*(first|Quill)|exited unexpectedly|first chess program.*(exit|died|crash)' "$log"; then
  fail "the front end reports a fault of quill"
fi
moves="$(grep -c '<first : move ' "$log" || true)"
[ "$moves" -ge 20 ] || fail "quill made only $moves moves"
echo "xboard match: 2 games, $moves quill moves, files in $work"
