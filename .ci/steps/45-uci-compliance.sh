#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The UCI compliance steps of the fastchess match manager, with no book.bin in the working
# directory and with gnuchess-book's book there (a book move must still look like a search).
set -euo pipefail
cd "$(dirname "$0")/../.."

source .ci/lib/common.sh
need_fastchess "uci compliance"

need_packages gnuchess-book
book="$(dpkg -L gnuchess-book | grep '\.bin$' | head -n 1)"

ensure_quill
QUILL="$PWD/build/quill"

work="$(mktemp -d /tmp/quill-uci-compliance-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/plain" "$work/book"
cp "$book" "$work/book/book.bin"

for dir in plain book; do
    echo "uci compliance: $dir"
    set +e
    (cd "$work/$dir" && timeout 300 "$FASTCHESS" --compliance "$QUILL" </dev/null >"$work/$dir.out" 2>&1)
    status=$?
    set -e
    if [ "$status" -ne 0 ] || ! grep -q 'Engine passed all compliance checks' "$work/$dir.out"; then
        echo "uci compliance FAILED ($dir, status $status):"
        cat "$work/$dir.out"
        exit 1
    fi
    echo "uci compliance: $dir passed ($(grep -c 'Passed' "$work/$dir.out") steps)"
done
