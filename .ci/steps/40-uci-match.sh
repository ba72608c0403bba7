#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two fast games of quill in UCI mode, driven through the polyglot adapter under xboard,
# against fairymax: every move must be legal, nobody may lose on time, nothing may crash.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_packages xboard xvfb xauth fairymax polyglot
export PATH="$PATH:/usr/games"
ensure_quill
QUILL="$PWD/build/quill"

TC_BASE="${UCI_MATCH_BASE:-0:01}"   # minutes:seconds
TC_INC="${UCI_MATCH_INC:-0.1}"       # seconds per move

work="$(mktemp -d /tmp/quill-uci-match-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/engine" "$work/home"
# a book in the engine's folder exercises the root search's book path in UCI mode
book="$(dpkg -L gnuchess-book 2>/dev/null | grep '\.bin$' | head -n 1 || true)"
[ -n "$book" ] && cp "$book" "$work/engine/book.bin"

cat > "$work/quill.ini" <<INI
[PolyGlot]
EngineName = Quill UCI
EngineDir = $work/engine
EngineCommand = $QUILL
Book = false
Log = true
LogFile = $work/polyglot.log
Resign = false

[Engine]
Hash = 32
OwnBook = true
INI

echo "uci match: quill (UCI via polyglot) vs fairymax, 2 games at $TC_BASE + $TC_INC s"
set +e
(cd "$work" && HOME="$work/home" timeout 480 xvfb-run -a xboard -noGUI -xexit \
    -saveSettingsOnExit false -soundProgram true -xponder -autoCallFlag true \
    -fcp "polyglot $work/quill.ini" -fd "$work" -scp "$FAIRYMAX" -sd "$work" \
    -matchGames 2 -tc "$TC_BASE" -inc "$TC_INC" \
    -saveGameFile "$work/games.pgn" -debugMode true -nameOfDebugFile "$work/xboard.debug" \
    </dev/null >"$work/xboard.out" 2>&1)
status=$?
set -e

fail() {
    echo "uci match FAILED: $*"
    for f in games.pgn xboard.out; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
    [ -f "$work/polyglot.log" ] && { echo "--- polyglot.log (tail)"; tail -n 60 "$work/polyglot.log"; }
    [ -f "$work/xboard.debug" ] && { echo "--- xboard.debug (tail)"; tail -n 60 "$work/xboard.debug"; }
    exit 1
}

[ "$status" -eq 0 ] || fail "xboard ended with status $status"
[ -s "$work/games.pgn" ] || fail "no PGN written"
games=$(grep -c '^\[Result ' "$work/games.pgn" || true)
[ "$games" -eq 2 ] || fail "expected 2 games, found $games"
grep '^\[Result ' "$work/games.pgn" | grep -q '"\*"' && fail "a game ended without a result"
# xboard's end-of-game comments and the adapter's log name every forfeit and crash
if grep -Ei '\{[^}]*(illegal|on time|forfeit|crash|disconnect|terminat|exit)[^}]*\}' "$work/games.pgn"; then
    fail "a game ended by an illegal move, a time forfeit or a crash"
fi
if grep -Ei 'illegal move|engine.*(died|exited|crash)|broken pipe' "$work/polyglot.log"; then
    fail "the adapter reported an illegal move or a dead engine"
fi
grep -q 'id name Quill Vesk 0210' "$work/polyglot.log" || fail "the engine did not answer the UCI handshake"

echo "uci match results:"
awk '/^\[White /{w=$0} /^\[Black /{b=$0} /^\[Result /{r=$0; gsub(/^\[[A-Za-z]+ "|"\]$/, "", w); gsub(/^\[[A-Za-z]+ "|"\]$/, "", b); gsub(/^\[[A-Za-z]+ "|"\]$/, "", r); n++; printf "  game %d: %s - %s  %s\n", n, w, b, r}' "$work/games.pgn"
grep -Eo '\{[^{}]*\} *(1-0|0-1|1/2-1/2)' "$work/games.pgn" | sed 's/^/  ended: /' || true
# quill is White in the first game and Black in the second: its lowest clock at a "go"
awk '/ucinewgame/{g++} /Adapter->Engine: go /{for (i = 1; i < NF; i++) if ($i == (g % 2 ? "wtime" : "btime")) { v = $(i + 1) + 0; if (min == "" || v < min) min = v }} END {printf "  quill lowest clock at a go: %d ms\n", min}' "$work/polyglot.log"
bestmoves=$(grep -c 'Engine->Adapter: bestmove' "$work/polyglot.log" || true)
echo "uci match: $games games, $bestmoves bestmoves, no illegal move, no time forfeit, no crash"
