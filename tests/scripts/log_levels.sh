#!/bin/sh
# Standard error shows no debug lines unless --verbose is given; --log FILE gets them all, and
# the state's log holds them in every run (log_levels.txt expects one there).
# usage: log_levels.sh SALON RESOURCES OUT
set -u
salon=$1
resources=$2
out=$3
debug_line=KeypadDispatchCenter
rm -rf "$out"
mkdir -p "$out"
failed=0

# play NAME [OPTION...]: plays log_levels.txt with the options, standard error into NAME.err.
play() {
    name=$1
    shift
    if ! "$salon" --headless --resources "$resources" --out "$out" \
        --script "$(dirname "$0")/log_levels.txt" "$@" 2> "$out/$name.err"; then
        echo "log_levels: the $name run failed:" >&2
        cat "$out/$name.err" >&2
        failed=1
    fi
}

# check WHAT FILE SHOULD: whether FILE holds the debug line, as SHOULD (yes or no) says.
check() {
    if grep -q "^$debug_line\$" "$2"; then found=yes; else found=no; fi
    if [ "$found" != "$3" ]; then
        echo "log_levels: $1: the debug line '$debug_line' expected: $3, found: $found" >&2
        failed=1
    fi
}

play default
check "standard error by default" "$out/default.err" no
play verbose --verbose
check "standard error with --verbose" "$out/verbose.err" yes
play file --log "$out/run.log"
check "standard error with --log" "$out/file.err" no
check "the --log file" "$out/run.log" yes
exit $failed
