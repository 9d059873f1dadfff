#!/usr/bin/env bash
# A tile sheet that cannot be decoded, on a display of its own without a window manager (run
# under with_xvfb.sh): the error shows once in a message box over the full-screen game and as a
# line on standard error; the box takes the keyboard by itself and closes with Return or Esc; keys
# that reach the game's window while the box is up are dropped; the game ticks on behind it (the
# repeats are counted), and Esc then ends it with status 0.
# Usage: maze_error_box_test.sh <maze>
set -u
maze=$1
source "$(dirname "$0")/game_session.sh"

title='Maze: error'
# The ids of the boxes on the screen, one a line (the box's title is UTF-8, which only xwininfo
# reads).
boxes() { xwininfo -root -tree | awk -v t="\"$title\":" 'index($0, t) {print $1}'; }

echo "not a picture" >"$work/tiles.bmp"
for close_key in Return Escape; do
    start_game

    box=
    for _ in $(seq 100); do
        box=$(boxes)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "no message box within 10 s"
    [ "$(echo "$box" | wc -l)" -eq 1 ] || fail "more than one message box: $box"
    xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "the message box is not visible"
    # Over the game, which covers the whole screen: the top of the stack (listed first).
    top=$(xwininfo -root -children | awk '/^     0x/ {print $1; exit}')
    [ "$top" = "$box" ] || fail "the box $box is not on top of the game: $top is"
    grep -q '^Exception: \./tiles\.bmp: ' "$work/stderr" || fail "no error line while the box shows"

    # There is no window manager here: the box takes the keyboard itself.
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus)" = "$((box))" ] && break
        sleep 0.1
    done
    [ "$(xdotool getwindowfocus)" = "$((box))" ] || fail "the box does not have the keyboard"
    if [ "$close_key" = Return ]; then
        # An Esc that reaches the game's window while the box is up (sent to it straight) was
        # not the player's to the game: it is dropped with the box.
        xdotool key --window "$game" Escape
        sleep 0.3
    fi
    xdotool key "$close_key"
    for _ in $(seq 100); do
        [ -z "$(boxes)" ] && break
        sleep 0.1
    done
    [ -z "$(boxes)" ] || fail "$close_key did not close the message box"
    running || fail "closing the box with $close_key ended the game"

    # The same error comes on every tick; it is not shown again.
    sleep 1
    [ -z "$(boxes)" ] || fail "the message box came again"
    running || fail "the game stopped after the box closed"

    xdotool mousemove 320 240 key Escape
    expect_game_ended "of the box closing with $close_key"

    lines=$(wc -l <"$work/stderr")
    [ "$lines" -eq 2 ] || fail "expected 2 lines on standard error, got $lines"
    tail -n1 "$work/stderr" | grep -Eq '^Exception: \./tiles\.bmp: .* \(repeated [0-9]+ times\)$' ||
        fail "the second line does not count the repeats"
    # A second's worth of ticks after the box closed, at 100 a second on an idle machine.
    repeats=$(tail -n1 "$work/stderr" | sed -E 's/.*\(repeated ([0-9]+) times\)$/\1/')
    [ "$repeats" -ge 5 ] || fail "only $repeats ticks after the box closed"
    echo "closed with $close_key: $(tail -n1 "$work/stderr")"
done
echo "maze error box test passed"
