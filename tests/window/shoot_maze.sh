#!/usr/bin/env bash
# Starts the real program on the display of the moment (run it under with_xvfb.sh) in a folder
# holding tiles.bmp, waits until the screen holds still, saves it as a PPM with ImageMagick and
# ends the program with Esc.
# Usage: shoot_maze.sh <maze> <tiles.bmp> <out.ppm>
set -u
maze=$1 tiles=$2 out=$3
source "$(dirname "$0")/game_session.sh"

cp "$tiles" "$work/tiles.bmp" && chmod u+w "$work/tiles.bmp"
start
# Still: two shots half a second apart alike.
steady=
for _ in $(seq 40); do
    import -window root -depth 8 "$work/a.ppm" 2>/dev/null || fail "cannot read the screen"
    sleep 0.5
    import -window root -depth 8 "$work/b.ppm" 2>/dev/null || fail "cannot read the screen"
    if cmp -s "$work/a.ppm" "$work/b.ppm"; then
        steady=1
        break
    fi
done
[ -n "$steady" ] || fail "the screen did not hold still within 40 s"
cp "$work/b.ppm" "$out"
stop_with_esc
[ -s "$work/stderr" ] && fail "the program wrote to standard error"
exit 0
