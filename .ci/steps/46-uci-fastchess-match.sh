#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quill against itself under the fastchess match manager, as UCI match testers run it: 20 games
# at 5+0.05. fastchess checks every info line it reads; no "Illegal PV move", no "Bestmove
# does not match beginning of last PV" and no "PV continues after threefold repetition" warning
# may appear, no game may be lost on time or by
# an illegal move. (fastchess's compliance steps are step 45.)
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_fastchess "uci fastchess match"
openings="$(dirname "$FASTCHESS")/openings.epd"

ensure_quill
QUILL="$PWD/build/quill"

GAMES="${UCI_FASTCHESS_GAMES:-20}"
TC="${UCI_FASTCHESS_TC:-5+0.05}"
concurrency=$(fastchess_concurrency)

work="$(mktemp -d /tmp/quill-uci-fastchess-XXXXXX)"
trap 'rm -rf "$work"' EXIT

opening_args=()
[ -f "$openings" ] && opening_args=(-openings "file=$openings" format=epd order=random)
echo "uci fastchess: $GAMES games of quill against itself at $TC, $concurrency at a time"
fastchess_match "uci fastchess" "$work" \
    -engine "cmd=$QUILL" name=quill-a -engine "cmd=$QUILL" name=quill-b \
    -each tc="$TC" option.Hash=16 -rounds $(( GAMES / 2 )) -games 2 -repeat -concurrency "$concurrency" \
    "${opening_args[@]}"
fail() { fastchess_match_failed "uci fastchess" "$work" "$*"; }
illegal_pv=$(grep -c 'Illegal PV move' "$work/all.out" || true)
bestmove_pv=$(grep -c 'Bestmove does not match beginning of last PV' "$work/all.out" || true)
repetition_pv=$(grep -c 'PV continues after threefold repetition' "$work/all.out" || true)
played=$(grep -c '^\[Result ' "$work/games.pgn" || true)
echo "uci fastchess: $played games; warnings: $illegal_pv \"Illegal PV move\", $bestmove_pv \"Bestmove does not match beginning of last PV\", $repetition_pv \"PV continues after threefold repetition\""
[ "$played" -eq "$GAMES" ] || fail "expected $GAMES games, found $played"
[ "$illegal_pv" -eq 0 ] || fail "illegal PV moves"
[ "$bestmove_pv" -eq 0 ] || fail "a bestmove that does not begin the last PV"
[ "$repetition_pv" -eq 0 ] || fail "a PV that runs on past a threefold repetition"
fastchess_match_passed "uci fastchess" "$work"
