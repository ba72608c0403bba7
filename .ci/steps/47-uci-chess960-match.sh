#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quill against Debian's Stockfish (UCI_Elo 2000) in Chess960 under fastchess's -variant
# fischerandom: 6 games at 5+0.05 from the start positions of tests/data/chess960_starts.epd,
# colours swapped. fastchess sends the positions in Shredder-FEN and castling as the king taking
# its rook; it checks every line it reads. No game may be lost by an illegal move, on time or
# by a crash, and no warning may be about quill's lines (Stockfish's weakened play makes
# fastchess warn about its own).
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_fastchess "uci chess960 match"
need_packages stockfish
openings="$PWD/tests/data/chess960_starts.epd"

ensure_quill
QUILL="$PWD/build/quill"

GAMES=6
TC=5+0.05
concurrency=$(fastchess_concurrency)

work="$(mktemp -d /tmp/quill-chess960-fastchess-XXXXXX)"
trap 'rm -rf "$work"' EXIT

echo "uci chess960: $GAMES games of quill against Stockfish at $TC, $concurrency at a time"
fastchess_match "uci chess960" "$work" -variant fischerandom \
    -engine "cmd=$QUILL" name=quill \
    -engine cmd=/usr/games/stockfish name=stockfish option.UCI_LimitStrength=true option.UCI_Elo=2000 \
    -each tc="$TC" option.Hash=16 -rounds $(( GAMES / 2 )) -games 2 -repeat -concurrency "$concurrency" \
    -openings "file=$openings" format=epd order=random
fail() { fastchess_match_failed "uci chess960" "$work" "$*"; }
played=$(grep -c '^\[Result ' "$work/games.pgn" || true)
quill_warnings=$(grep -i 'warning' "$work/all.out" | grep -vc 'from stockfish' || true)
# a match may well have no castling; grep's status must not end the step unexplained
castlings=$( (grep -oE 'O-O(-O)?' "$work/games.pgn" || true) | wc -l)
echo "uci chess960: $played games, $castlings castlings, $quill_warnings warnings not about Stockfish"
[ "$played" -eq "$GAMES" ] || fail "expected $GAMES games, found $played"
[ "$quill_warnings" -eq 0 ] || { grep -i 'warning' "$work/all.out" | grep -v 'from stockfish'; fail "warnings about quill"; }
fastchess_match_passed "uci chess960" "$work"
