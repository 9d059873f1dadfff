#!/usr/bin/env bash
# The real program on a display of its own (run under with_xvfb.sh, 640x480): started as a user
# would, in a folder holding tiles.bmp; arrow keys pressed with xdotool; the screen read back with
# ImageMagick. The player (0x4060FF, 18 x 27 pixels) must move and stop at the walls, and Esc must
# end the program with status 0 and nothing on standard error.
# Usage: maze_window_test.sh <maze> <tiles.bmp> <screen_probe>
set -u
maze=$1 tiles=$2 probe=$3
source "$(dirname "$0")/game_session.sh"

# The player's box on the screen, "count left top right bottom", or "0".
player() {
    import -window root -depth 8 "$work/shot.ppm" 2>/dev/null || { echo 0; return; }
    "$probe" "$work/shot.ppm" 4261FF 3
}
# Waits up to 10 s for the player's box to be exactly "left top right bottom".
expect_player() {
    local want=$1 got=
    for _ in $(seq 100); do
        got=$(player)
        [ "${got#* }" = "$want" ] && return 0
        sleep 0.1
    done
    fail "player at '${got#* }', expected '$want'"
}
hold() {  # hold <key> <seconds>
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}
cp "$tiles" "$work/tiles.bmp" && chmod u+w "$work/tiles.bmp"
start
# Full screen at 640 x 480: the player's rectangle at its start (320, 240).
expect_player "311 222 328 248"
# Right: three steps to x 326, then the wall at column 14 stops it.
hold Right 0.5
expect_player "317 222 334 248"
# Left: all the way to x 178, stopped by the wall at column 6.
hold Left 2.5
expect_player "169 222 186 248"
# Up and Down held together move it down.
xdotool keydown Up keydown Down
sleep 0.3
xdotool keyup Up keyup Down
got=$(player)
set -- $got
[ "${3:-0}" -gt 222 ] || fail "Up and Down together did not move the player down: '$got'"
stop_with_esc
[ -s "$work/stderr" ] && fail "the program wrote to standard error"

# Without the tile sheet the program runs on: background, shadows and the player. It says once,
# on standard error and in a message box, which file it did not find in which folder and where to
# start the game from.
rm "$work/tiles.bmp"
start
box=
for _ in $(seq 100); do
    box=$(xwininfo -root -tree | awk 'index($0, "\"Maze: error\":") {print $1}')
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message box for the missing tile sheet within 10 s"
xdotool key Return
expect_player "311 222 328 248"
sleep 0.5
[ -z "$(xwininfo -root -tree | grep '"Maze: error":')" ] || fail "the message box came again"
stop_with_esc
said="Error: ./tiles.bmp: the tile sheet was not found in the folder $work; start the game from \
the folder that holds tiles.bmp (make run starts it in assets/). The maze runs on without floor \
and walls."
[ "$(cat "$work/stderr")" = "$said" ] || fail "expected the one line: $said"

echo "maze window test passed"
