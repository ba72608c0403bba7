#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two Chess960 games under xboard's -variant fischerandom against Debian's Stockfish through
# polyglot, each checked as every xboard game is (.ci/lib/xboard-game.sh): a real result, no
# illegal move on either side, no loss on time, no crash. The first from start position 100
# (QBBNRNKR); the second from a position whose only legal move is castling with the king
# staying on g1, which quill must send as "move O-O".
set -euo pipefail
here="$(dirname "$0")"
source "$here/../lib/common.sh"
need_packages stockfish polyglot
# xboard starts its UCI adapter by the name polyglot, which Debian puts in /usr/games
export PATH="/usr/games:$PATH"
dir="$(mktemp -d /tmp/quill-chess960-XXXXXX)"

OPPONENT=/usr/games/stockfish \
  bash "$here/../lib/xboard-game.sh" chess960-start -variant fischerandom -defaultFrcPosition 100 \
  -tc 0:30 -inc 0 -sUCI

echo "k7/8/8/p1p1p3/P1P1P3/3n3b/7P/6KR w K - 0 1" >"$dir/castling.fen"
OPPONENT=/usr/games/stockfish QUILL_FIRST_MOVE=O-O \
  bash "$here/../lib/xboard-game.sh" chess960-castling -variant fischerandom -lpf "$dir/castling.fen" \
  -tc 0:30 -inc 0 -sUCI
