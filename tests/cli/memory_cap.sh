#!/bin/sh
# vyr-eval under a memory cap of 100 MB, given test files that would cost more memory than any
# test file may: each ends with a message naming the file, the status is 1 and no signal ends
# the program. `timeout` turns a hang into a failure.
vyr_eval=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# Larger than any test file (1 GiB, sparse): refused before it is read.
printf '{' >"$dir/riesig.vyrm" && truncate -s 1G "$dir/riesig.vyrm" || exit 1
# Within the size bound (150 MB, sparse), but more than the cap leaves: reading it runs out of memory.
printf '{"format": ' >"$dir/gross.vyrm" && truncate -s 150M "$dir/gross.vyrm" || exit 1
# 8 MB whose unknown key holds 4 million entries: refused at the bound of entries.
{
    printf '{"format": "vyr-test", "version": 1, "x": ['
    yes '0,' | head -n 4000000 | tr -d '\n'
    printf '0]}'
} >"$dir/viele.vyrm" || exit 1

(ulimit -v 100000 && exec timeout 120 "$vyr_eval" "$dir/riesig.vyrm" "$dir/gross.vyrm" "$dir/viele.vyrm") \
    >"$dir/out" 2>"$dir/err"
status=$?
cat "$dir/err"
test "$status" -eq 1 || { echo "status $status, expected 1"; exit 1; }
grep -q 'riesig.vyrm: Die Datei ist mit 1.073.741.824 Bytes zu groß für eine Versuchsdatei' "$dir/err" &&
    grep -q 'gross.vyrm: Nicht genug Arbeitsspeicher, um die Datei zu lesen\.$' "$dir/err" &&
    grep -q 'viele.vyrm: Der unbekannte Schlüssel "x" ist zu groß' "$dir/err" || exit 1
test ! -s "$dir/out"
