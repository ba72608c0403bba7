#!/usr/bin/env bash
# A match between two UCI engines with its Elo, 95 % interval, time forfeits and illegal moves.
#   bench/match.sh NEW OLD [GAMES] [TC] [CONCURRENCY] [-- more match.js arguments]
#   bench/match.sh NEW stockfish:1800 ...   Debian's stockfish limited to UCI_Elo 1800
# NEW and OLD are engine commands (NEW is engine a, whose view W-D-L gives); TC is BASE+INC or
# MOVES/BASE+INC in seconds (default 10+0.1), GAMES default 200, CONCURRENCY default 4.
# Openings: ../shared/tools/openings.epd beside the repository, one per game pair, colours
# swapped. Arguments after -- go to bench/match.js (--a-opt Threads=4, --pgn FILE, --seed N,
# --max-seconds S: no new game pair after S seconds, the games played count).
# The clock is kept by the wall clock of this script with no margin: a bestmove that comes
# after the engine's time ran out loses on time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 2 ] || { sed -n '2,11p' "$0"; exit 2; }
new="$1" old="$2"; shift 2
games=200 tc=10+0.1 conc=4
[ $# -gt 0 ] && [ "$1" != -- ] && { games="$1"; shift; }
[ $# -gt 0 ] && [ "$1" != -- ] && { tc="$1"; shift; }
[ $# -gt 0 ] && [ "$1" != -- ] && { conc="$1"; shift; }
[ $# -gt 0 ] && [ "$1" = -- ] && shift

# the rules of chess (legality, mate, draws) come from chess.js, installed once from npm at the
# one version the script was checked with (npm checks the package against its registry hash)
lib="${QUILL_MATCH_LIB:-${XDG_CACHE_HOME:-$HOME/.cache}/quill-match}"
if [ ! -f "$lib/node_modules/chess.js/package.json" ]; then
    command -v npm >/dev/null || { echo "match: needs node and npm (apt-get install nodejs npm)"; exit 1; }
    mkdir -p "$lib"
    npm install --prefix "$lib" --no-audit --no-fund --silent chess.js@1.4.0 >&2
fi

openings="${OPENINGS:-$here/../../shared/tools/openings.epd}"
[ -f "$openings" ] || openings="$here/../../../shared/tools/openings.epd"
open_args=()
[ -f "$openings" ] && open_args=(--openings "$openings")

old_args=(--b "$old")
names="$(basename "${new%% *}"),$(basename "${old%% *}")"
if [[ "$old" == stockfish:* ]]; then
    elo="${old#stockfish:}"
    sf="$(command -v stockfish || echo /usr/games/stockfish)"
    old_args=(--b "$sf" --b-elo "$elo")
    names="$(basename "${new%% *}"),stockfish-$elo"
fi
[ "$names" = "quill,quill" ] && names="new,old"
NODE_PATH="$lib/node_modules" exec node "$here/match.js" --a "$new" "${old_args[@]}" --games "$games" --tc "$tc" \
    --concurrency "$conc" --names "$names" "${open_args[@]}" "$@"
