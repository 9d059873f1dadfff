#!/usr/bin/env bash
# The mouse through the letterbox (run under with_xvfb.sh on a 1280x720 screen): a 640x480 frame
# full screen covers screen columns 160-1119 at 1.5 screen pixels a frame pixel, with bars left
# and right. Real pointer moves, clicks and wheel turns must reach the form in frame pixels, and
# points on the bars outside the frame.
# Usage: mouse_letterbox_test.sh <mouse_probe>
set -u
maze=$1
source "$(dirname "$0")/game_session.sh"

(cd "$work" && exec "$maze") >"$work/events" 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Mouse probe$' | head -n1)
[ -n "$window" ] || fail "no probe window within 10 s"
sleep 0.5  # a first frame on the screen, whose size the positions are in

# What the pointer does, and what the form must be told: screen point -> frame point.
xdotool mousemove 640 360 && sleep 0.2      # the frame's middle: 320,240
xdotool click 1 && sleep 0.2
xdotool mousemove 160 0 && sleep 0.2         # its top-left pixel: 0,0
xdotool click 3 && sleep 0.2
xdotool mousemove 1119 719 && sleep 0.2      # its bottom-right pixel: 639,479
xdotool keydown ctrl click 1 keyup ctrl && sleep 0.2
xdotool mousemove 100 360 && sleep 0.2       # the left bar: -40,240
xdotool click 1 && sleep 0.2
xdotool mousemove 1200 100 && sleep 0.2      # the right bar: 693,67
xdotool click 4 && sleep 0.2                 # the wheel a notch away from the user
xdotool click 5 && sleep 0.2                 # and back
xdotool mousedown 1 mousemove 700 400 && sleep 0.2   # dragging: 360,267 with the left held
xdotool mouseup 1 && sleep 0.2
xdotool key Escape
for _ in $(seq 100); do
    running || break
    sleep 0.1
done
running && fail "Esc did not end the probe within 10 s"

expected=(
    "move 320 240"
    "down left 320 240 +left"
    "up left 320 240"
    "move 0 0"
    "down right 0 0"
    "up right 0 0"
    "move 639 479"
    "down left 639 479 +left +ctrl"
    "up left 639 479 +ctrl"
    "move -40 240"
    "down left -40 240 +left"
    "up left -40 240"
    "move 693 67"
    "wheel 120 693 67"
    "wheel -120 693 67"
    "down left 693 67 +left"
    "move 360 267 +left"
    "up left 360 267"
)
for line in "${expected[@]}"; do
    grep -qxF "$line" "$work/events" || {
        echo "--- the form got:" >&2
        cat "$work/events" >&2
        fail "the form was not told: $line"
    }
done
echo "mouse letterbox test passed: ${#expected[@]} events in frame pixels"
