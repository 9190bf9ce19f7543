#!/bin/sh
# Seeds the corpora of the fuzz targets in BUILD_DIR (default build-fuzz) from the examples and
# the test fixtures. The save target's inputs begin with a byte that chooses what stands at the
# target's name: one copy of every file for each of a few such bytes.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
mkdir -p "$build/corpus-reader" "$build/corpus-open" "$build/corpus-save" "$build/corpus-import" \
    "$build/corpus-test"
# A series longer than the file reader's 64 KiB chunk, so that items cross a chunk's end.
long="$build/long_2600.vyr"
awk 'BEGIN {
    printf "VYR5\r\nLang\r\n 1\r\n29.05.2019\r\n  15.0\r\n  1500\r\n  1000\r\n 20.00\r\n  4.50\r\n"
    printf "   800\r\n-1.000\r\nS1\r\n    10\r\n2600\r\n"
    for (j = 0; j < 2600; j++) printf "%6d%6.2f%6.2f%6.2f\r\n", 10 * j, 10 - 9.5 * exp(-j / 600), 0, 0
    printf "  1\r\n  1\r\n100\r\n  0.01\r\n  0.50\r\n 10.00\r\n  6.00\r\n 100.0\r\n"
}' >"$long"
for f in examples/*.vyr tests/data/files/*.vyr "$long"; do
    cp "$f" "$build/corpus-reader/"
    cp "$f" "$build/corpus-open/"
    for s in 0 1 2 5 8 16 17 32 64 95; do
        { printf "\\$(printf %o "$s")"; cat "$f"; } >"$build/corpus-save/$s-$(basename "$f")"
    done
done
# The importer's inputs begin with a byte of settings: 0 leaves everything to the detection.
for f in tests/import/files/*; do
    { printf '\000'; cat "$f"; } >"$build/corpus-import/$(basename "$f")"
done
# The test file reader starts from the example and the broken test files.
cp examples/*.vyrm tests/data/files/vyrm/*.vyrm "$build/corpus-test/"
