#!/usr/bin/env bash
# The plain game loop for real (run under with_xvfb.sh): the probe's window opens and shows its
# square; Right held moves it right, and the square is drawn where the program says; a click
# lands on its back-buffer pixel; frames keep to 60 a second where presents do not wait for a
# retrace (Xvfb has none), not as fast as the machine goes; Esc ends it with status 0 and nothing
# on standard error. Without a display it ends at once with one line and status 1.
# Usage: game_loop_test.sh <loop_probe>
set -u
probe=$1
source "$(dirname "$0")/game_session.sh"

(cd "$work" && exec "$probe") >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Loop probe$' | head -n1)
[ -n "$window" ] || fail "no loop probe window within 10 s"
sleep 0.5

# The colour of the window's pixel (x, y) on a new screenshot, as rrggbb.
pixel() {
    import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot"
    convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}
[ "$(pixel 160 120)" = ffffff ] || fail "the square is not drawn at its start (152, 112)"

xdotool mousemove --window "$window" 0 0 keydown Right
sleep 0.5
xdotool keyup Right
for _ in $(seq 50); do
    grep -q '^square ' "$work/stdout" && break
    sleep 0.1
done
read -r _ x y < <(grep '^square ' "$work/stdout" | tail -n1)
[ -n "${x:-}" ] || fail "letting go of Right was not handed over"
[ "$y" -eq 112 ] && [ "$x" -gt 160 ] || fail "Right held for 0.5 s moved the square to ($x, $y)"
sleep 0.2
[ "$(pixel $((x + 8)) $((y + 8)))" = ffffff ] || fail "the square is not drawn at ($x, $y)"
[ "$(pixel 160 120)" = 203040 ] || fail "the square is still drawn at its start"

xdotool mousemove --window "$window" 37 201 click 1
sleep 0.3
grep -qx 'down 37 201' "$work/stdout" || fail "a click at window pixel (37, 201) was not handed over there: $(grep down "$work/stdout")"

xdotool key Escape
expect_esc_ended loop 5
[ -s "$work/stderr" ] && fail "the loop wrote to standard error"
read -r _ frames _ seconds < <(grep '^frames ' "$work/stdout")
[ -n "${seconds:-}" ] || fail "the probe did not say how many frames it drew"
# 60 a second; a loop that did not wait would draw thousands.
rate=$(awk -v f="$frames" -v s="$seconds" 'BEGIN { printf "%d", f / s }')
[ "$rate" -le 66 ] || fail "the loop drew $frames frames in $seconds s, faster than 60 a second"
echo "game loop: $frames frames in $seconds s ($rate a second)"

# No display at all: one line, status 1.
status=0
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$probe") >"$work/stdout" \
    2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "without a display the loop ended with status $status"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "without a display the loop did not say why in one line"
echo "without a display: $(cat "$work/stderr")"
echo "game loop test passed"
