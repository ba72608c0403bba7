#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release engine with its tests and runs the unit and end-to-end suite: the tests
# bound by no clock in parallel, then the clock-bound ones one at a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
source .ci/lib/common.sh
# the suite needs GoogleTest; the build without it leaves the tests out; the match script's
# test takes stockfish as its referee
need_packages libgtest-dev stockfish
build_engine build
run_suite build "$(cpu_count)"
