#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quill thinking while it listens, under Debian's xboard with no display: Analysis mode on a
# loaded position (lines of several moves in the debug log), AnalyzeFile through a short game
# (every move sent and analysed), and a two-game match against Fairy-Max with pondering on
# (no illegal move, no loss on time, and moves answered on ponder hits).
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
source .ci/lib/xboard.sh
xboard_prepare "xboard analysis" analysis
echo "analysis files in $work"

# Runs xboard with the given arguments until the debug log $1 shows $3 lines matching $2 (or
# $4 seconds pass), then ends it as a user closing the window would.
run_until() {
  local log="$1" pattern="$2" count="$3" seconds="$4"
  shift 4
  HOME="$work/home" timeout -k 10 "$((seconds + 30))" "${xboard[@]}" -debugMode true -nameOfDebugFile "$log" "$@" \
    </dev/null >"$log.out" 2>&1 &
  local pid=$! waited=0
  while [ "$waited" -lt "$seconds" ]; do
    sleep 1
    waited=$((waited + 1))
    if [ -f "$log" ] && [ "$(grep -cE "$pattern" "$log" || true)" -ge "$count" ]; then break; fi
  done
  sleep 1
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# --- Analysis mode on a loaded position: the search lines carry whole lines of play
echo "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3" >"$work/position.fen"
alog="$work/analysis.log"
# xboard asks for a status line every two seconds; the second answer ends the run
run_until "$alog" '<first : stat01' 2 60 \
  -mode Analysis -lpf "$work/position.fen"
grep -q '>first : analyze' "$alog" || fail "xboard never started the analysis"
long_lines="$(grep -cE '<first : [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ([a-h][1-8][a-h][1-8][qrbn]? ?){3,}$' "$alog" || true)"
[ "$long_lines" -ge 3 ] || fail "expected analysis lines of three moves or more, found $long_lines"
if grep -qE '<first : move ' "$alog"; then fail "quill played a move while analysing"; fi
grep -qE '<first : stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ [0-9]+ ' "$alog" || fail "no answer to '.'"
echo "Analysis: $long_lines lines of three moves or more"

# --- AnalyzeFile through a short game: each move is sent and the analysis starts again on it
cat >"$work/game.pgn" <<'EOF'
[Event "analysis"]
[Site "?"]
[Date "2026.12.20"]
[Round "1"]
[White "A"]
[Black "B"]
[Result "*"]

1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 *
EOF
flog="$work/analyzefile.log"
run_until "$flog" '>first : exit' 1 60 -lgf "$work/game.pgn" -mode AnalyzeFile -timeDelay 1
sent="$(grep -oE '>first : (usermove )?[a-h][1-8][a-h][1-8]' "$flog" | grep -oE '[a-h][1-8][a-h][1-8]$' | tr '\n' ' ' || true)"
[ "$sent" = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 " ] || fail "AnalyzeFile sent '$sent'"
grep -q '>first : exit' "$flog" || fail "AnalyzeFile did not reach the end of the game"
# after each move, analysis lines of the new position come before the next move
analysed="$(awk '/>first : usermove/ { if (seen) n++; seen = 0 } /<first : [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [a-h]/ { seen = 1 }
                 END { if (seen) n++; print n + 0 }' "$flog")"
[ "$analysed" -ge 8 ] || fail "only $analysed of the 8 positions were analysed"
if grep -qE '<first : move ' "$flog"; then fail "quill played a move while analysing the file"; fi
echo "AnalyzeFile: 8 moves, $analysed positions analysed"

# --- two games against Fairy-Max with Ponder Next Move on
xboard_match ponder 900 -ponderNextMove true -matchGames 2 -matchPause 1000 -tc 0:30 -mps 40 -adjudicateDrawMoves 100
plog="$work/ponder.log"
xboard_check_endings "$work/ponder.pgn" 2
xboard_check_log "$plog"
grep -q '>first : hard' "$plog" || fail "xboard never asked quill to ponder"
# a ponder hit: quill answers the opponent's move with no new search (no header in between)
hits="$(awk '/>first : usermove/ { waiting = 1; fresh = 0 } /<first : depth score/ { fresh = 1 }
             /<first : move / { if (waiting && !fresh) n++; waiting = 0 } END { print n + 0 }' "$plog")"
misses="$(awk '/>first : usermove/ { waiting = 1; fresh = 0 } /<first : depth score/ { fresh = 1 }
               /<first : move / { if (waiting && fresh) n++; waiting = 0 } END { print n + 0 }' "$plog")"
[ "$hits" -ge 1 ] || fail "no move was answered on a ponder hit"
echo "ponder match: 2 games, $hits moves answered on ponder hits, $misses after a fresh search"
