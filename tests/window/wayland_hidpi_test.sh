#!/usr/bin/env bash
# A windowed program on a high-density screen (run under with_xvfb.sh, 2400x1700): Weston nested in
# the X server at scale 2, two screen pixels to each of the window's units. The mouse probe's
# checkerboard frame must be drawn in the screen's pixels, crisp (each frame pixel a square of
# whole pixels, never blended by the compositor): at 2x in its 640x480-unit window, at 3x once the
# window is maximised (1100 units wide: 2200 pixels, where units alone would fit the frame but
# once). Clicks then land on the frame pixel under the pointer.
# Usage: wayland_hidpi_test.sh <mouse_probe> <checker_scale>
set -u
probe=$1 checker=$2
source "$(dirname "$0")/game_session.sh"
command -v weston >/dev/null || fail "weston is not installed (make deps installs it)"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

weston --backend=x11-backend.so --socket=hidpi --idle-time=0 --no-config --width=1100 \
    --height=800 --scale=2 >"$work/weston.log" 2>&1 &
others+=("$!")
screen=
for _ in $(seq 100); do
    screen=$(sed -n 's/.*x11 output .*, window id \([0-9][0-9]*\).*/\1/p' "$work/weston.log" |
        head -n1)
    [ -n "$screen" ] && [ -S "$XDG_RUNTIME_DIR/hidpi" ] && break
    sleep 0.1
done
[ -n "$screen" ] || fail_with "$work/weston.log" "no Weston window on the X server within 10 s"
# Weston's X11 back end moves its pointer by the X pointer's moves, clamped at its screen's edges:
# past one corner and the other, it stands where the X pointer does.
for corner in "0 0" "2199 1599" "0 0"; do
    xdotool mousemove $corner
    sleep 0.1
done
xdotool mousemove 0 1599  # out of the frame's way, on no panel

(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=hidpi SDL_VIDEODRIVER=wayland \
    "$probe" --window 640 480) >"$work/events" 2>"$work/stderr" &
pid=$!

# Waits up to 10 s for the checkerboard at Scale times; sets left and top to where it lies.
left= top=
expect_scale() {
    local found=
    for _ in $(seq 20); do
        import -window "$screen" -depth 8 "ppm:$work/shot.ppm" 2>/dev/null || fail "no screenshot of the compositor"
        found=$("$checker" "$work/shot.ppm" 640 480 2>&1) && [ "${found##* }" = "$1" ] && break
        sleep 0.5
    done
    [ "${found##* }" = "$1" ] || fail "$2: not shown crisp at $1x: $found"
    read -r left top _ <<<"$found"
    echo "$2: the 640x480 frame crisp at $1x from screen pixel ($left, $top)"
}
expect_scale 2 "in its 640x480-unit window"

# A double click on the title bar maximises the window.
xdotool mousemove $((left + 400)) $((top - 20))
sleep 0.2
xdotool click --repeat 2 --delay 100 1
xdotool mousemove 0 1599
expect_scale 3 "maximised"

# Clicks at the middle of frame pixels' squares: the probe is told those frame pixels.
: >"$work/events"
targets=("0 0" "320 221" "639 479" "17 400")
for target in "${targets[@]}"; do
    read -r fx fy <<<"$target"
    xdotool mousemove $((left + 3 * fx + 1)) $((top + 3 * fy + 1))
    sleep 0.2
    xdotool click 1
    sleep 0.2
done
for target in "${targets[@]}"; do
    grep -qx "down left $target +left" "$work/events" ||
        fail_with "$work/events" "a click on frame pixel ($target) did not land there"
done
xdotool key Escape
expect_esc_ended probe 5
echo "wayland high-density test passed: crisp at 2x and 3x on a scale-2 screen, clicks on their pixels"
