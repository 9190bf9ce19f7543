#!/bin/sh
# vyr-eval given a FIFO without a writer, an endless device and a folder: each is refused at
# once with the open error, and the status is 1. `timeout` turns a hang into a failure.
vyr_eval=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/fifo.vyr" && mkdir "$dir/ordner.vyr" || exit 1
timeout 10 "$vyr_eval" "$dir/fifo.vyr" /dev/zero "$dir/ordner.vyr" >"$dir/out" 2>"$dir/err"
status=$?
cat "$dir/err"
test "$status" -eq 1 || { echo "status $status, expected 1"; exit 1; }
test "$(grep -c ': Fehler beim Öffnen der Datei\.$' "$dir/err")" -eq 3 || exit 1
test ! -s "$dir/out"
