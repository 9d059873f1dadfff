#!/usr/bin/env bash
# Holding Esc while the keyboard moves to another window (run under with_xvfb.sh): the window
# system lets go of Esc for the program, but the player never released it, so the game runs on.
# Released for real, over the game, Esc ends it with status 0.
# Usage: maze_focus_test.sh <maze> <tiles.bmp>
set -u
maze=$1 tiles=$2
source "$(dirname "$0")/game_session.sh"

cp "$tiles" "$work/tiles.bmp"
start_game
# Another program's window to move the keyboard to.
xmessage -geometry +0+0 "another program" 2>/dev/null &
others+=($!)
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
expect_game_ended "after the keyboard came back"
[ -s "$work/stderr" ] && fail "the program wrote to standard error"
echo "maze focus test passed"
