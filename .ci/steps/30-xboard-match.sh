#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two games of quill against Fairy-Max under Debian's xboard with no display, then checks on the
# saved games and xboard's debug log: a real result for each game, no illegal move, no loss on
# time, no engine crash.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
source .ci/lib/xboard.sh
xboard_prepare "xboard match" match
xboard_give_book
pgn="$work/xboard.pgn"
log="$work/xboard.log"
echo "match files in $work"

# 40 moves in 30 seconds, repeating; draws adjudicated after 100 moves so the run stays short
xboard_match xboard 900 -xponder -matchGames 2 -matchPause 1000 -tc 0:30 -mps 40 -adjudicateDrawMoves 100

[ -s "$pgn" ] || fail "no games were saved"
xboard_check_endings "$pgn" 2
grep -q '^\[White "Quill Vesk' "$pgn" || fail "quill never played White"
grep -q '^\[Black "Quill Vesk' "$pgn" || fail "quill never played Black"

# quill rejecting a move of the front end, or the front end rejecting one of quill's
xboard_check_log "$log"
xboard_count_moves "$log" 20
echo "xboard match: 2 games, $moves quill moves, files in $work"
