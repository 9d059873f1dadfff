#!/usr/bin/env bash
# The sprite show with the mouse (run under with_xvfb.sh): a left click over the frame throws one
# sprite, a right click none, each wheel notch adds or removes 100; the title says the count.
# Usage: sprites_mouse_test.sh <sprites>
set -u
maze=$1
source "$(dirname "$0")/game_session.sh"

(cd "$work" && exec "$maze" --sprites 10) >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sprites' | head -n1)
[ -n "$window" ] || fail "no sprite show window within 10 s"

# Waits up to 5 s for the title to start with "Sprites: $1 |".
expect_count() {
    local title
    for _ in $(seq 50); do
        title=$(xdotool getwindowname "$window")
        [[ "$title" == "Sprites: $1 |"* ]] && return
        sleep 0.1
    done
    fail "after $2 the title is '$title', not a count of $1"
}

expect_count 10 "the start"
xdotool mousemove --window "$window" 300 200 click 1
expect_count 11 "a left click"
xdotool click 3
sleep 0.3
expect_count 11 "a right click"
xdotool click 4
expect_count 111 "a wheel notch up"
xdotool click 5 click 5
expect_count 0 "two notches down"
xdotool click 1 click 1
expect_count 2 "two more left clicks"
xdotool key Escape
for _ in $(seq 100); do
    running || break
    sleep 0.1
done
running && fail "Esc did not end the show within 10 s"
echo "sprites mouse test passed"
