# SPDX-License-Identifier: GPL-3.0-or-later
# Shell helpers that .ci/test, its steps and the hosted workflow share; source this from the
# repository root.

# CTest labels, set where the tests are declared (tests/CMakeLists.txt). The suites that hold
# the engine to a clock or a prompt answer carry a label beginning with "clock": each runner
# runs them alone, after its other tests, where a machine's worth of other jobs cannot starve
# their searches. Among them, "clock-threads" marks those whose searches run beside other
# threads: the ThreadSanitizer build runs these.
CLOCK_LABEL='^clock'
THREADS_LABEL='^clock-threads$'

# The games' opponent: Debian's Fairy-Max behind a filter that keeps it alive (see the script).
FAIRYMAX="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fairymax"

# How many jobs the builds and test runs start at once: QUILL_JOBS when set (a machine shared
# with other work), else the number of processors, on Linux and macOS alike.
cpu_count() {
  if [ -n "${QUILL_JOBS:-}" ]; then echo "$QUILL_JOBS"; return; fi
  nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2
}

# Configures and builds the release engine and its tests in folder $1; further arguments go to
# the configure step (a later -DCMAKE_BUILD_TYPE=... overrides Release).
build_engine() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$dir" -j "$(cpu_count)"
}

# Runs the CTest suite of build folder $1 (further arguments go to ctest): the tests bound by
# no clock $2 at a time, then the clock-bound ones one at a time.
run_suite() {
  local dir=$1 jobs=$2
  shift 2
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" -LE "$CLOCK_LABEL" "$@"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -L "$CLOCK_LABEL" "$@"
}

# Runs the clock-bound tests of build folder $1 whose searches run beside other threads.
run_threaded_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error -L "$THREADS_LABEL"
}

# Installs with apt-get those of the named Debian packages that are missing.
need_packages() {
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "${missing[@]}" </dev/null
}

# Builds the release engine build/quill unless a step before has built it.
ensure_quill() {
  [ -x build/quill ] && return 0
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(cpu_count)" --target quill
}

# Ends the step as skipped, saying why ($1: the step's name, $2: the reason). Under .ci/test
# the reason goes to its summary (through the file QUILL_STEP_NOTE names); the step exits 0.
skip_step() {
  echo "$1: SKIPPED, $2"
  if [ -n "${QUILL_STEP_NOTE:-}" ]; then printf '%s\n' "$2" >"$QUILL_STEP_NOTE"; fi
  exit 0
}

# Sets FASTCHESS to the match manager: $FASTCHESS if given, else the shared tools beside the
# repository (or beside its worktrees), else fastchess on the PATH. Returns 1 when there is none.
find_fastchess() {
  local candidate
  for candidate in "${FASTCHESS:-}" "$PWD/../shared/tools/fastchess" "$PWD/../../shared/tools/fastchess" \
                   "$(command -v fastchess 2>/dev/null || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      FASTCHESS="$candidate"
      return 0
    fi
  done
  return 1
}

# For a step that needs the match manager ($1: the step's name): sets FASTCHESS, or, without
# one that runs, fails the step under CI (CI=true), where a missing tool must not pass as a
# check, and skips it elsewhere.
need_fastchess() {
  local why status=0
  if find_fastchess; then
    # a tool that dies at its start is as good as none
    timeout 20 "$FASTCHESS" --version </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -lt 124 ] && return 0
    why="$FASTCHESS does not run here (status $status at its start)"
    # 132: built for instructions this processor lacks. The tool is there and the step cannot
    # be run on this machine at all; failing it would only block every change made here.
    if [ "$status" -eq 132 ]; then
      skip_step "$1" "$FASTCHESS needs instructions this processor lacks (illegal instruction at its start)"
    fi
  else
    why='fastchess not found (not in $FASTCHESS, ../shared/tools/fastchess or on the PATH)'
  fi
  if [ "${CI:-}" = true ]; then
    echo "$1: FAILED, $why"
    exit 1
  fi
  skip_step "$1" "$why"
}

# What the fastchess match steps share. The functions below take the step's label ("uci
# chess960") and the match's folder, where fastchess writes match.out (its output),
# fastchess.log (its warnings) and games.pgn.

# Games at once in a match: half the processors, 1 to 4 (each game needs a core an engine).
fastchess_concurrency() {
  local n=$(( $(cpu_count) / 2 ))
  [ "$n" -lt 1 ] && n=1
  [ "$n" -gt 4 ] && n=4
  echo "$n"
}

# Fails the step, saying why ($3), with the match's output and the log's tail.
fastchess_match_failed() {
  echo "$1 match FAILED: $3"
  cat "$2/match.out"
  [ -f "$2/fastchess.log" ] && { echo "--- fastchess.log (tail)"; tail -n 40 "$2/fastchess.log"; }
  exit 1
}

# Runs fastchess in the match's folder with the further arguments, within 15 minutes; fails the
# step unless it ends with status 0, then gathers its output and its log into all.out, for the
# step's own counts of warnings.
fastchess_match() {
  local label=$1 work=$2 status=0
  shift 2
  (cd "$work" && timeout 900 "$FASTCHESS" "$@" \
      -pgnout "file=$work/games.pgn" -log "file=$work/fastchess.log" level=warn \
      </dev/null >"$work/match.out" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fastchess_match_failed "$label" "$work" "fastchess ended with status $status"
  cat "$work/match.out" "$work/fastchess.log" 2>/dev/null >"$work/all.out" || true
}

# Fails the step if a game ended by an illegal move, a time forfeit or a crash; else prints
# the match's results and that the step passed.
fastchess_match_passed() {
  if grep -Ei 'illegal move|loses on time|time forfeit|disconnect|crash' "$2/games.pgn" "$2/all.out"; then
    fastchess_match_failed "$1" "$2" "a game ended by an illegal move, a time forfeit or a crash"
  fi
  grep -E '^(Results|Elo|Games|Ptnml)' "$2/match.out" | tail -n 4 | sed 's/^/  /' || true
  echo "$1: passed"
}
