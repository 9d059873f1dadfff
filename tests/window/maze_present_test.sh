#!/usr/bin/env bash
# The real program's screen on a display of a given size and depth against its screen at
# 640x480x24, where the frame lands pixel for pixel: on the larger screen the frame must be that
# picture scaled to the largest 4:3 rectangle, centred, nearest pixel, black bars around it.
# Usage: maze_present_test.sh <maze> <tiles.bmp> <letterbox_compare> <WxHxD>
set -u
maze=$1 tiles=$2 compare=$3 screen=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

XVFB_SCREEN=640x480x24 "$here/with_xvfb.sh" "$here/shoot_maze.sh" "$maze" "$tiles" \
    "$work/frame.ppm" || { echo "FAIL: no screen at 640x480x24" >&2; exit 1; }
XVFB_SCREEN=$screen "$here/with_xvfb.sh" "$here/shoot_maze.sh" "$maze" "$tiles" \
    "$work/screen.ppm" || { echo "FAIL: no screen at $screen" >&2; exit 1; }
# A 16-bit display keeps 5 and 6 bits a channel, which the screen reader widens its own way.
tolerance=0
[ "${screen##*x}" -le 16 ] && tolerance=2
"$compare" "$work/frame.ppm" "$work/screen.ppm" "$tolerance" || {
    echo "FAIL: the screen at $screen does not show the frame letterboxed" >&2
    exit 1
}
echo "maze present test passed at $screen"
