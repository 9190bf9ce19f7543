#!/bin/sh
# vyr-eval writing to a full standard output (/dev/full): status 1 and a message, for the table,
# the JSON lines and --help alike.
vyr_eval=$1
file=$2
for args in "$file" "--json $file" "--help"; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    message=$("$vyr_eval" $args 2>&1 >/dev/full)
    status=$?
    test "$status" -eq 1 || { echo "$args: status $status, expected 1"; exit 1; }
    test "$message" = "vyr-eval: Die Ausgabe konnte nicht geschrieben werden." ||
        { echo "$args: message \"$message\""; exit 1; }
done
