#!/usr/bin/env bash
# The sprite show's window made larger (run under with_xvfb.sh, 1400x1000): the 640x480 frame is
# shown at twice its size in whole pixels, centred, with black bars around it, and a click keeps
# landing on the frame pixel under the pointer. Alt+Enter takes it to full screen and back, and its
# Enter reaches the show as no key.
# Usage: sprites_resize_test.sh <sprites>
set -u
show=$1
source "$(dirname "$0")/game_session.sh"

(cd "$work" && exec "$show" --sprites 0) >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sprites' | head -n1)
[ -n "$window" ] || fail "no sprite show window within 10 s"
xdotool windowmove "$window" 0 0 windowsize "$window" 1400 1000
sleep 1

# The colour of the window's pixel (x, y), as rrggbb.
pixel() {
    convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}
import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot"
size=$(identify -format '%wx%h' "$work/shot.png")
[ "$size" = 1400x1000 ] || fail "the window is $size, not 1400x1000"
# 2x: frame pixels 0-639 on window pixels 60-1339, 0-479 on 20-979. The show's background is
# 304060 where nothing is drawn (the middle of the frame, with no sprites).
for point in "59 500 000000" "60 500 304060" "1339 500 304060" "1340 500 000000" \
    "700 19 000000" "700 20 304060" "700 979 304060" "700 980 000000" "700 500 304060"; do
    read -r x y want <<<"$point"
    got=$(pixel "$x" "$y")
    [ "$got" = "$want" ] || fail "window pixel $x,$y is $got, expected $want"
done
# A click at window (700, 500) is frame pixel (320, 240): a sprite is thrown from there.
xdotool mousemove --window "$window" 700 500 click 1
for _ in $(seq 50); do
    [[ $(xdotool getwindowname "$window") == "Sprites: 1 |"* ]] && break
    sleep 0.1
done
[[ $(xdotool getwindowname "$window") == "Sprites: 1 |"* ]] || fail "the click threw no sprite"
# Alt+Enter: the whole screen, the frame letterboxed (2.083x: 1333 pixels wide from x 33); again:
# a window once more.
window_size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
xdotool key alt+Return
for _ in $(seq 50); do
    [ "$(window_size)" = 1400x1000 ] && break
    sleep 0.1
done
sleep 0.5
import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot in full screen"
[ "$(pixel 20 500)" = 000000 ] && [ "$(pixel 40 500)" = 304060 ] ||
    fail "in full screen the frame is not letterboxed from x 33: $(pixel 20 500), $(pixel 40 500)"
xdotool key alt+Return
for _ in $(seq 50); do
    [ "$(window_size)" != 1400x1000 ] && break
    sleep 0.1
done
[ "$(window_size)" != 1400x1000 ] || fail "a second Alt+Enter left the show in full screen"
running || fail "the show ended on Alt+Enter"
xdotool key Escape
for _ in $(seq 100); do
    running || break
    sleep 0.1
done
running && fail "Esc did not end the show"
echo "sprites resize test passed: the frame at 2x in whole pixels, centred"
