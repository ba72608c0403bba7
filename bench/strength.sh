#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Calibration of the strength levels: matches at 10+0.1 from the shared openings, each opening
# played with colours swapped, and one line per match with W-D-L (of the first engine) and the
# Elo difference with its 95 % interval. The matches run under fastchess where it runs, else
# under bench/match.py (a fastchess built for a newer processor stops at once).
#   bench/strength.sh [-g GAMES] [-c CONCURRENCY] [-t TC] [-a CPUS] [MATCH ...]
# MATCH is sf:LEVEL[:OTHER] (this engine at UCI_Elo LEVEL against Stockfish at UCI_Elo OTHER, by
# default the same; Stockfish goes no lower than 1350; LEVEL "full" for the unlimited engine,
# "fullstyle" for the unlimited engine in the Full style), self:LEVEL:OTHER (this engine at
# LEVEL against itself at OTHER; either may be "full" or "fullstyle"), or same:LEVEL (the
# same-binary check: this engine at LEVEL against itself; trust a setup only when it lands
# within +/-20 Elo over 400 games). fullstyle is the Style option's Full: self:fullstyle:full
# is the full style against the classic one. TC is the time control (10+0.1 by default); CPUS
# pins fastchess's games to those cores ("8-11"; fastchess gives each game one of them, its two
# engines thinking in turn). Without a MATCH it runs the matches of the levels' anchors
# (docs/LEVELS.md): the full strength against Stockfish 1800 and 1900, 1640 against Stockfish
# 1700, 1350 against 1400, 1220 against 1350, then below Stockfish's lowest each anchor against
# the next one up: 1040 against 1220, 840 against 1040.
# QUILL (./build/quill), STOCKFISH (stockfish on the path, else /usr/games/stockfish), FASTCHESS
# and OPENINGS (found beside the repository's checkout by default) may be set in the environment.
# The PGN of each match is kept in bench/strength-out/.
set -eu
games=100 concurrency=3 tc=10+0.1 affinity=
while getopts g:c:t:a: opt; do
    case $opt in
    g) games=$OPTARG ;;
    c) concurrency=$OPTARG ;;
    t) tc=$OPTARG ;;
    a) affinity="-use-affinity $OPTARG" ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- sf:full:1800 sf:full:1900 sf:1640:1700 sf:1350:1400 sf:1220:1350 self:1040:1220 self:840:1040

repo=$(cd "$(dirname "$0")/.." && pwd)
find_shared() {
    for d in "$repo/../shared/tools" "$repo/../../shared/tools"; do
        [ -e "$d/$1" ] && { echo "$d/$1"; return; }
    done
    echo "$1"
}
quill=$(realpath "${QUILL:-$repo/build/quill}")
stockfish=${STOCKFISH:-$(command -v stockfish || echo /usr/games/stockfish)}
fastchess=${FASTCHESS:-$(find_shared fastchess)}
openings=$(realpath "${OPENINGS:-$(find_shared openings.epd)}")
out=$repo/bench/strength-out
mkdir -p "$out"
# the engines run where no opening book lies: the openings give the games their variety
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fastchess's engine words (cmd=C name=N option.O=V) as match.py's (N C O=V)
as_words() {
    cmd= name= opts="Hash=16"
    for w in "$@"; do
        case $w in
        cmd=*) cmd=${w#cmd=} ;;
        name=*) name=${w#name=} ;;
        option.*) opts="$opts ${w#option.}" ;;
        esac
    done
    echo "$name $cmd $opts"
}
use_fastchess=no
"$fastchess" --version >/dev/null 2>&1 && use_fastchess=yes

quill_at() {  # the fastchess engine arguments of this engine at a level ("full": no limit), name suffix $2
    if [ "$1" = full ]; then
        echo "cmd=$quill name=quill-full${2-}"
    elif [ "$1" = fullstyle ]; then
        echo "cmd=$quill name=quill-fullstyle${2-} option.Style=Full"
    else
        echo "cmd=$quill name=quill-$1${2-} option.UCI_LimitStrength=true option.UCI_Elo=$1"
    fi
}

for match in "$@"; do
    kind=${match%%:*} rest=${match#*:}
    case $kind in
    sf) level=${rest%%:*} other=${rest#*:}
        first=$(quill_at "$level")
        second="cmd=$stockfish name=stockfish-$other option.UCI_LimitStrength=true option.UCI_Elo=$other" ;;
    self) level=${rest%%:*} other=${rest#*:}
        first=$(quill_at "$level")
        second=$(quill_at "$other") ;;
    same) first=$(quill_at "$rest" -a)
        second=$(quill_at "$rest" -b) ;;
    *) echo "unknown match $match" >&2; exit 2 ;;
    esac
    name=$kind-$(echo "$rest" | tr : -)
    log=$out/$name.log pgn=$out/$name.pgn
    if [ "$use_fastchess" = yes ]; then
        # shellcheck disable=SC2086 # the engine arguments are words
        (cd "$work" && "$fastchess" -engine $first -engine $second -each tc="$tc" option.Hash=16 \
            -rounds $((games / 2)) -games 2 -repeat -concurrency "$concurrency" $affinity \
            -openings file="$openings" format=epd order=random -pgnout file="$pgn" >"$log" 2>&1) || true
        # its last summary: "Elo: E +/- I, ..." and "Games: N, Wins: W, Losses: L, Draws: D, ..."
        elo=$(grep -E '^Elo:' "$log" | tail -n 1)
        res=$(grep -E '^Games:' "$log" | tail -n 1)
        # the games lost on time or by an illegal move, by either side
        forfeits=$(grep -c 'loses on time' "$log" || true)
        illegal=$(grep -ci 'illegal move' "$log" || true)
        echo "$match $res | $elo" |
            awk -v forfeits="$forfeits" -v illegal="$illegal" '{
                # the first "+/-" is the Elo interval, the second the normalized one
                for (i = 1; i <= NF; i++) { f = $i; gsub(",", "", f); if (!($(i - 1) in v)) v[$(i - 1)] = f }
                printf "%-16s W-D-L %s-%s-%s  Elo %s +/- %s  time forfeits %s, illegal moves %s\n", $1, v["Wins:"],
                       v["Draws:"], v["Losses:"], v["Elo:"], v["+/-"], forfeits, illegal
            }'
    else
        # the 0.1 s margin for the pipes of a loaded machine, as the calibration was measured with
        # shellcheck disable=SC2086
        (cd "$work" && python3 "$repo/bench/match.py" --engine $(as_words $first) --engine $(as_words $second) \
            --games "$games" --concurrency "$concurrency" --tc "$tc" --margin 0.1 --openings "$openings" \
            --referee "$stockfish" --pgn "$pgn" 2>"$log") | sed "s/^/$match: /"
    fi
done
