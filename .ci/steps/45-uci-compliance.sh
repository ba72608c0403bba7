#!/usr/bin/env bash
# The UCI compliance steps of the fastchess match manager, with no book.bin in the working
# directory and with gnuchess-book's book there (a book move must still look like a search).
set -euo pipefail

# the shared tools sit beside the repository (or beside its worktrees); FASTCHESS names another copy
FASTCHESS="${FASTCHESS:-}"
for candidate in "$PWD/../shared/tools/fastchess" "$PWD/../../shared/tools/fastchess" /work/shared/tools/fastchess; do
    [ -z "$FASTCHESS" ] && [ -x "$candidate" ] && FASTCHESS="$candidate"
done
if [ -z "$FASTCHESS" ] || [ ! -x "$FASTCHESS" ]; then
    echo "uci compliance: SKIPPED, fastchess not found (../shared/tools/fastchess; set FASTCHESS to its path)"
    exit 0
fi

if ! dpkg -s gnuchess-book >/dev/null 2>&1; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gnuchess-book </dev/null
fi
book="$(dpkg -L gnuchess-book | grep '\.bin$' | head -n 1)"

QUILL="$PWD/build/quill"
if [ ! -x "$QUILL" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build -j "$(nproc)" --target quill
fi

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
