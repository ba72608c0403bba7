#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each libFuzzer target for about a minute from its committed corpus (copied, so the
# repository is not touched). A crash, a sanitizer report or a hang fails the step.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}

# clang and its libFuzzer runtime
source .ci/lib/common.sh
need_packages clang libclang-rt-14-dev

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILL_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j "$(cpu_count)" --target fuzz_commands fuzz_setup fuzz_book

work=$(mktemp -d /tmp/quill-fuzz-ci-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
for target in commands setup book; do
  cp -r "fuzz/corpus/$target" "$work/corpus-$target"
  args=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/$target-")
  [ -f "fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds}s"
  if ! (cd "$work" && "$root/build-fuzz/fuzz_$target" "${args[@]}" "corpus-$target" >"$target.log" 2>&1); then
    status=1
    tail -n 60 "$work/$target.log"
    for a in "$work/$target-"*; do
      [ -e "$a" ] && { echo "-- reproducer $a (base64):"; base64 "$a"; }
    done
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
exit $status
