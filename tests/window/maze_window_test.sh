#!/usr/bin/env bash
# The real program on a display of its own (run under with_xvfb.sh, 640x480): started as a user
# would, in a folder holding tiles.bmp; arrow keys pressed with xdotool; the screen read back with
# ImageMagick. The player (0x4060FF, 18 x 27 pixels) must move and stop at the walls, and Esc must
# end the program with status 0 and nothing on standard error.
# Usage: maze_window_test.sh <maze> <tiles.bmp> <screen_probe>
set -u
maze=$1 tiles=$2 probe=$3
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr" ] && { echo "--- the program's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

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
# Starts the program and waits for its window ("Maze") to show, the pointer over it.
start() {
    (cd "$work" && exec "$maze") 2>"$work/stderr" &
    pid=$!
    timeout 10 xdotool search --sync --onlyvisible --name '^Maze$' >/dev/null ||
        fail "no window within 10 s"
    xdotool mousemove 320 240
}
stop_with_esc() {
    xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program within 10 s"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "Esc ended the program with status $status"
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

# Without the tile sheet the program runs on: background, shadows and the player.
rm "$work/tiles.bmp"
start
expect_player "311 222 328 248"
stop_with_esc
[ -s "$work/stderr" ] && fail "a missing tile sheet is not an error"

echo "maze window test passed"
