#!/usr/bin/env bash
# Holding Esc while the keyboard moves to another window (run under with_xvfb.sh): the window
# system lets go of Esc for the program, but the player never released it, so the game runs on.
# Released for real, over the game, Esc ends it with status 0.
# Usage: maze_focus_test.sh <maze> <tiles.bmp>
set -u
maze=$1 tiles=$2
work=$(mktemp -d)
pid= other=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$other" ] && kill "$other" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/stderr" ] && { echo "--- the program's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}
running() { kill -0 "$pid" 2>/dev/null; }

cp "$tiles" "$work/tiles.bmp"
(cd "$work" && exec "$maze") 2>"$work/stderr" &
pid=$!
game=$(timeout 10 xdotool search --sync --onlyvisible --name '^Maze$' | head -n1)
[ -n "$game" ] || fail "no game window within 10 s"
# Another program's window to move the keyboard to.
xmessage -geometry +0+0 "another program" 2>/dev/null &
other=$!
thief=$(timeout 10 xdotool search --sync --onlyvisible --name '^xmessage$' | head -n1)
[ -n "$thief" ] || fail "no other window within 10 s"

xdotool windowfocus --sync "$game"
xdotool keydown Escape
sleep 0.3
running || fail "holding Esc ended the game"
xdotool windowfocus --sync "$thief"
sleep 0.5
xdotool keyup Escape
sleep 0.5
running || fail "moving the keyboard to another window while Esc was held ended the game"

xdotool windowfocus --sync "$game"
xdotool key Escape
for _ in $(seq 100); do
    running || break
    sleep 0.1
done
running && fail "Esc did not end the game within 10 s"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "Esc ended the game with status $status"
[ -s "$work/stderr" ] && fail "the program wrote to standard error"
echo "maze focus test passed"
