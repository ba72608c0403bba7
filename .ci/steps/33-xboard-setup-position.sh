#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Games under xboard from set-up positions with an en-passant square.
set -euo pipefail
here="$(dirname "$0")"
root="$(cd "$here/../.." && pwd)"
dir="$(mktemp -d /tmp/quill-fen-XXXXXX)"

# 1. Nc3 d5 2. Nb1 d4 3. e4, Black to move, d4xe3 possible. xboard hands Fairy-Max the position
# by "edit", which carries no en-passant square, so the capture chance is the opponent's and
# quill, as White, must take the FEN (its key and last move) and play on from it.
echo "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3" >"$dir/opening.fen"
bash "$here/../lib/xboard-game.sh" setup-position -tc 0:30 -inc 0 -lpf "$dir/opening.fen"

# Black's pawn has just stepped b7-b5 with check: c5xb6 en passant is White's only legal move.
# Fairy-Max would not know the square, so quill plays itself: one side must find the capture,
# the other accept it.
echo "4k3/8/p1n5/1pP5/K7/7r/8/7Q w - b6 0 1" >"$dir/forced.fen"
OPPONENT="$root/build/quill" QUILL_FIRST_MOVE=c5b6 \
  bash "$here/../lib/xboard-game.sh" setup-position-forced -tc 0:20 -inc 0 -lpf "$dir/forced.fen"
