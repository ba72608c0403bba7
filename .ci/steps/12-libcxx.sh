#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# LLVM's libc++, the standard library of macOS and of WebAssembly builds: the engine and its
# suite built with clang++ -stdlib=libc++ (Debian's libc++ 14, older than any atomic_ref) and
# run. GoogleTest is built first from Debian's sources with the same library: the packaged one
# is built for libstdc++, whose strings and streams libc++ cannot link against.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_packages clang libc++-14-dev libc++abi-14-dev googletest

jobs="$(cpu_count)"
flags="-stdlib=libc++"
gtest="$PWD/build-libcxx/googletest"
if [ ! -e "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B build-libcxx/googletest-build -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$gtest" \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
  cmake --build build-libcxx/googletest-build -j "$jobs"
  cmake --install build-libcxx/googletest-build >/dev/null
fi

cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$gtest" >/dev/null
cmake --build build-libcxx -j "$jobs"
# the suite must have been built: a missing GoogleTest would leave it out silently
[ -x build-libcxx/tests/quill_tests ] || { echo "the libc++ build has no test suite" >&2; exit 1; }
run_suite build-libcxx "$jobs"
# the same tree as the libstdc++ build: the move lists' ties fall alike
total="$(build-libcxx/quill_bench | tail -n 1 | awk '{print $1}')"
echo "libc++ node total: $total"
if [ -x build/quill_bench ]; then
  expected="$(build/quill_bench | tail -n 1 | awk '{print $1}')"
  [ "$total" = "$expected" ] || { echo "the libstdc++ build searches $expected nodes" >&2; exit 1; }
fi
