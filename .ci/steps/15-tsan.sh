#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the engine with ThreadSanitizer and runs the threaded searches there: the thread tests
# (in-process searches with 2 to 8 threads, and the protocol sessions with stop and quit), then
# UCI and xboard sessions of its own. Any race report fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib/common.sh
need_packages libtsan2  # the ThreadSanitizer runtime (GCC's); normally there with g++
build_engine build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILL_TSAN=ON
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
# the clock-bound tests whose searches run beside other threads: under this sanitizer each
# runs many times slower, so one at a time
run_threaded_tests build-tsan

log=$(mktemp)
trap 'rm -f "$log"' EXIT
session() {  # $1: label; the commands come on standard input, paced by "sleep N" lines
  local label=$1
  while IFS= read -r line; do
    case $line in
      sleep\ *) sleep "${line#sleep }" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done | (cd "$(mktemp -d)" && timeout 120 "$OLDPWD/build-tsan/quill") >"$log.out" 2>"$log"
  local status=$?
  if [ $status -ne 0 ] || grep -q ThreadSanitizer "$log"; then
    echo "tsan session '$label' failed (status $status)"; cat "$log"; exit 1
  fi
  echo "tsan session '$label': clean"
}
session uci <<'END'
uci
setoption name Threads value 4
isready
position startpos
go movetime 300
sleep 1
position startpos moves e2e4 e7e5 g1f3
go movetime 300
sleep 1
go infinite
sleep 1
stop
sleep 0.5
ucinewgame
position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
go depth 9
sleep 3
setoption name Threads value 2
go wtime 2000 btime 2000
sleep 0.2
quit
END
# the answer comes before the helpers are idle: what follows it at once meets helpers ending
session uci-after-bestmove <<'END'
uci
setoption name Threads value 8
position startpos moves e2e4 e7e5
go movetime 200
sleep 0.2
position startpos moves e2e4 e7e5 g1f3
ucinewgame
go movetime 100
sleep 0.12
setoption name Hash value 8
go wtime 1 btime 1
position startpos moves d2d4
go movetime 100
sleep 0.12
setoption name Threads value 3
go movetime 100
sleep 0.12
setoption name Clear Hash
go movetime 100
sleep 0.12
quit
END
# each of the table's resets at once after a move, while the helpers may still store
session xboard-after-move <<'END'
xboard
protover 2
cores 8
new
st 0.1
usermove e2e4
sleep 0.15
memory 8
new
usermove d2d4
sleep 0.15
option Clear Hash
new
usermove c2c4
sleep 0.15
new
quit
END
session xboard <<'END'
xboard
protover 2
cores 4
new
level 0 0:03 0
usermove e2e4
sleep 1.5
new
cores 3
usermove d2d4
sleep 1.5
quit
END
