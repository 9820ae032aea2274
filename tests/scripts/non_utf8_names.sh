#!/bin/sh
# A photo in the album whose file name is not UTF-8 is listed in the state dump with U+FFFD in
# place of the bad byte, and the run ends normally.
# usage: non_utf8_names.sh SALON RESOURCES OUT
set -eu
salon=$1
resources=$2
out=$3
rm -rf "$out"
mkdir -p "$out/album"
: > "$out/album/photo_$(printf '\377').jpg"
printf 'frames 2\ndump names\n' > "$out/names.txt"
"$salon" --headless --resources "$resources" --out "$out" --album "$out/album" \
    --script "$out/names.txt"
grep -q "photo_$(printf '\357\277\275').jpg" "$out/names.json"
