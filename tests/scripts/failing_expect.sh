#!/bin/sh
# A failed expect is printed once, the run ends with its one-line summary, and it fails.
# usage: failing_expect.sh SALON OUT SCRIPT (the failing_expect.txt script)
salon=$1
out=$2
script=$3
output=$("$salon" --headless --out "$out" --script "$script" 2>&1)
status=$?
printf '%s\n' "$output"
faults=0
if [ "$status" -ne 1 ]; then
    echo "failing_expect: exit status $status, expected 1" >&2
    faults=1
fi
reports=$(printf '%s\n' "$output" | grep -c "expect failed at line 3")
if [ "$reports" -ne 1 ]; then
    echo "failing_expect: the failed expect is reported $reports times" >&2
    faults=1
fi
if [ "$(printf '%s\n' "$output" | tail -n 1)" != "salon script: 2 expects, 1 failed" ]; then
    echo "failing_expect: the run does not end with its summary" >&2
    faults=1
fi
exit $faults
