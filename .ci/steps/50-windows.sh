#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Windows builds: cross-compiles the engine for x86-64 and i686 with MinGW-w64 (posix threads,
# static runtime), then runs the end-to-end checks on both under Wine with no display.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
# 32-bit Windows programs need Wine's i386 half
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
need_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386

jobs="$(cpu_count)"
for arch in x86_64 i686; do
  cmake -S . -B "build-win-$arch" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-$arch.cmake" >/dev/null
  cmake --build "build-win-$arch" -j "$jobs" --target quill
done

WINEPREFIX="$(mktemp -d /tmp/quill-wine-XXXXXX)"
export WINEPREFIX WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1 || true  # a fresh prefix is set up once, outside the timed checks

failed=0
for arch in x86_64 i686; do
  echo "-- Windows $arch under Wine"
  QUILL_EXPECT_CRLF=1 bash .ci/engine-checks.sh wine "build-win-$arch/quill.exe" || failed=1
done
exit $failed
