#!/bin/sh
# vyr-import under a memory cap: a line longer than any export is refused with its line number,
# and a table followed by lines of delimiters just under that length is read; neither ends with a
# signal. Usage: memory_bound.sh VYR-IMPORT
set -u
tool=$1
limit_kib=300000
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A sanitizer's shadow memory does not start under a cap: nothing to measure there.
if ! (ulimit -v $limit_kib && "$tool" --help >/dev/null 2>&1); then
    echo "vyr-import does not start under ulimit -v $limit_kib: skipped"
    exit 77
fi

fail() {
    echo "$1"
    cat "$dir/err"
    exit 1
}

# One line of 64 MiB of ";".
head -c 67108864 /dev/zero | tr '\0' ';' >"$dir/line.csv"
(ulimit -v $limit_kib && exec "$tool" "$dir/line.csv" --print >/dev/null 2>"$dir/err")
status=$?
[ $status -eq 1 ] || fail "64 MiB line: status $status, expected 1"
grep -q "Zeile 1: Die Zeile ist zu lang (67.108.864 Bytes)" "$dir/err" || fail "64 MiB line: no message"

# Six readings, then 250 lines of 65,535 bytes that are nearly all delimiters.
delimiters=$(head -c 65533 /dev/zero | tr '\0' ';')
{
    printf 'Zeit;O2 [mg/l]\n'
    for t in 0 5 10 15 20 25; do printf '%s;1,%s\n' $t $t; done
    i=0
    while [ $i -lt 250 ]; do
        printf '30%s\n' "$delimiters"
        i=$((i + 1))
    done
} >"$dir/wide.csv"
(ulimit -v $limit_kib && exec "$tool" "$dir/wide.csv" -o "$dir/wide.vyrm" 2>"$dir/err" >/dev/null)
status=$?
[ $status -eq 0 ] || fail "lines of delimiters: status $status, expected 0"
[ -s "$dir/wide.vyrm" ] || fail "lines of delimiters: no output"
echo "memory bound kept"
