#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's engines and page: Debian's emscripten builds both engines from src/ (threaded
# and single-threaded), vite the page, and web/'s tests drive the engines under Node (against
# the native program's transcript) and the page in Debian's headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
# the machine's own Node and npm run the page's tools; Debian's emscripten runs on them too
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed"; exit 1; }
need_packages emscripten chromium

ensure_quill
export QUILL_NATIVE="$PWD/build/quill" QUILL_JOBS="$(cpu_count)"
cd web
npm ci --no-audit --no-fund
npm run build
npm test
