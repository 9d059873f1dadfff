#!/usr/bin/env bash
# The real program without a display: one line saying so, and exit status 1.
# Usage: maze_no_display_test.sh <maze> <tiles.bmp>
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$2" "$work/tiles.bmp"
status=0
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$1") 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, expected 1" >&2; exit 1; }
lines=$(wc -l <"$work/stderr")
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines on standard error, expected 1:" >&2; cat "$work/stderr" >&2; exit 1; }
grep -Eq '^cannot open a window: .+; is DISPLAY set\?$' "$work/stderr" ||
    { echo "FAIL: unexpected message:" >&2; cat "$work/stderr" >&2; exit 1; }
echo "maze without a display: $(cat "$work/stderr")"
