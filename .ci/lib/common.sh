# Shell helpers the CI steps share; a step sources this from the repository root.

# The test suites that hold the engine to a clock or a prompt answer. Each suite runs them
# alone, after its other tests: beside a machine's worth of other jobs (some with eight search
# threads, and slowed many times under a sanitizer) a search is starved of the time its bound
# allows it, and the bound fails for no fault of the engine.
TIMED_TESTS='^(AnswersInTime|Listening|Threads|ThreadsUci|ThreadsXboard|UciDuringSearch|UciLines)\.'

# Runs the CTest suite of build folder $1 (further arguments go to ctest): the untimed tests
# $2 at a time, then the timed ones one at a time.
run_suite() {
  local dir=$1 jobs=$2
  shift 2
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" -E "$TIMED_TESTS" "$@"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -R "$TIMED_TESTS" "$@"
}

# Installs with apt-get those of the named Debian packages that are missing.
need_packages() {
  local missing=() p
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null
}

# Builds the release engine build/quill unless a step before has built it.
ensure_quill() {
  [ -x build/quill ] && return 0
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target quill
}

# Sets FASTCHESS to the match manager: $FASTCHESS if given, else the shared tools beside the
# repository (or beside its worktrees). Returns 1 when there is none.
find_fastchess() {
  local candidate
  for candidate in "${FASTCHESS:-}" "$PWD/../shared/tools/fastchess" "$PWD/../../shared/tools/fastchess"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      FASTCHESS="$candidate"
      return 0
    fi
  done
  return 1
}
