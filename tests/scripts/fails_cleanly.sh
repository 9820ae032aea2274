#!/bin/sh
# Runs a command that must fail cleanly: a non-zero exit status that is neither a signal nor an
# abort, and a line of its output matching PATTERN.
# usage: fails_cleanly.sh PATTERN COMMAND [ARGUMENT...]
pattern=$1
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -eq 0 ] || [ "$status" -ge 128 ]; then
    echo "fails_cleanly: exit status $status where a clean failure was expected" >&2
    exit 1
fi
if ! printf '%s\n' "$output" | grep -q -- "$pattern"; then
    echo "fails_cleanly: no line matches '$pattern'" >&2
    exit 1
fi
