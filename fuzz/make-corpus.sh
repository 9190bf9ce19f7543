#!/bin/sh
# Seeds the corpora of the fuzz targets in BUILD_DIR (default build-fuzz) from the examples and
# the test fixtures. The save target's inputs begin with a byte that chooses what stands at the
# target's name: one copy of every file for each of a few such bytes.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
mkdir -p "$build/corpus-reader" "$build/corpus-open" "$build/corpus-save"
for f in examples/*.vyr tests/data/files/*.vyr; do
    cp "$f" "$build/corpus-reader/"
    cp "$f" "$build/corpus-open/"
    for s in 0 1 2 5 8 16 17 32 64 95; do
        { printf "\\$(printf %o "$s")"; cat "$f"; } >"$build/corpus-save/$s-$(basename "$f")"
    done
done
