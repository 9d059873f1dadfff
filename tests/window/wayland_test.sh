#!/usr/bin/env bash
# The programs on a Wayland compositor through SDL's Wayland video (run under with_xvfb.sh): Weston
# nested in the X server through its X11 back end, as a desktop user's compositor is, with a seat
# of keyboard and pointer. The maze starts on it, draws, and ends on Esc with status 0; the sprite
# show runs its ticks and ends by itself. A compositor that ends under the running maze, politely
# (SIGTERM) or killed (SIGKILL), ends it within a second with one line naming the compositor's
# display and status 1. On a headless Weston, which offers no seat, the maze ends at once with one
# plain line and status 1.
# Usage: wayland_test.sh <maze> <tiles.bmp> <sprites>
set -u
maze=$1 tiles=$2 sprites=$3
source "$(dirname "$0")/game_session.sh"
weston_pid=
command -v weston >/dev/null || fail "weston is not installed (make deps installs it)"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$tiles" "$work/tiles.bmp"

# start_weston <back end> <socket> [options...]: a compositor listening on the socket.
start_weston() {
    local backend=$1 socket=$2
    shift 2
    weston --backend="$backend" --socket="$socket" --idle-time=0 --no-config "$@" \
        >"$work/weston-$socket.log" 2>&1 &
    weston_pid=$!
    others+=("$weston_pid")
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && return 0
        kill -0 "$weston_pid" 2>/dev/null || fail_with "$work/weston-$socket.log" "weston did not start"
        sleep 0.1
    done
    fail_with "$work/weston-$socket.log" "weston made no socket within 10 s"
}
stop_weston() {
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    weston_pid=
}
start_weston x11-backend.so maze-nested --width=800 --height=600
# The compositor's own window on the X server, the screen the Wayland programs show on, as its
# log names it.
screen=
for _ in $(seq 100); do
    screen=$(sed -n 's/.*x11 output .*, window id \([0-9][0-9]*\).*/\1/p' \
        "$work/weston-maze-nested.log" | head -n1)
    [ -n "$screen" ] && break
    sleep 0.1
done
[ -n "$screen" ] || fail_with "$work/weston-maze-nested.log" "no Weston window on the X server within 10 s"

sleep 1
import -window "$screen" "$work/empty.png" 2>/dev/null || fail "no screenshot of the compositor"
(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=maze-nested SDL_VIDEODRIVER=wayland \
    "$maze") >"$work/out" 2>"$work/err" &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail_with "$work/err" "the maze ended on the compositor by itself"
import -window "$screen" "$work/shot.png" 2>/dev/null || fail "no screenshot of the compositor"
# The maze covers at least half of its 640 x 480 frame's pixels on the compositor's screen.
changed=$(compare -metric AE "$work/empty.png" "$work/shot.png" null: 2>&1 | cut -d' ' -f1)
[ "${changed%.*}" -ge 153600 ] || fail "the compositor shows no maze: $changed pixels changed"
# Keys reach the compositor, and through it the maze, from the X server's own keyboard; a click
# on the maze's surface gives it the compositor's keyboard focus, which a slow start (the
# sanitizer build) may not have had yet when the surface was first shown.
xdotool mousemove --window "$screen" 400 300
xdotool windowfocus "$screen" 2>/dev/null
xdotool click 1
sleep 0.3
xdotool key Escape
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the maze on the compositor within 5 s"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail_with "$work/err" "the maze ended with status $status on the compositor"
[ -s "$work/err" ] && fail_with "$work/err" "the maze wrote to standard error on the compositor"

(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=maze-nested SDL_VIDEODRIVER=wayland \
    timeout 60 "$sprites" --sprites 200 --frames 100) >"$work/out" 2>"$work/err" ||
    fail_with "$work/err" "the sprite show failed on the compositor"
grep -Eq '^ticks 100 in ' "$work/out" || fail_with "$work/out" "the sprite show did not run its ticks"
[ -s "$work/err" ] && fail_with "$work/err" "the sprite show wrote to standard error on the compositor"
stop_weston

# The compositor going away under the running maze: SDL takes the broken connection for a request
# to quit, which the maze must not take for the user's.
now_ms() { date +%s%3N; }
# A program ends within a second of its compositor; a build whose every memory access is watched
# (ThreadSanitizer) may take longer to get there, and says so by LOST_DISPLAY_LIMIT_MS.
end_limit_ms=${LOST_DISPLAY_LIMIT_MS:-1000}
for signal in TERM KILL; do
    socket=maze-lost-$signal
    start_weston x11-backend.so "$socket" --width=800 --height=600
    (cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland \
        "$maze") >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail_with "$work/err" "the maze ended before its compositor did"
    kill -"$signal" "$weston_pid"
    wait "$weston_pid" 2>/dev/null
    weston_pid=
    gone=$(now_ms)
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.02
    done
    kill -0 "$pid" 2>/dev/null && fail "SIG$signal: the maze still runs 2 s after its compositor ended"
    took=$(($(now_ms) - gone))
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 1 ] ||
        fail_with "$work/err" "SIG$signal: the maze ended with status $status when its compositor did"
    [ "$took" -le "$end_limit_ms" ] ||
        fail "SIG$signal: the maze took $took ms to end, more than $end_limit_ms ms"
    [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -qx "lost the display $socket: its Wayland compositor closed the connection" \
            "$work/err" || fail_with "$work/err" "SIG$signal: the maze did not say in one line why it ended"
    echo "maze, compositor stopped by SIG$signal: ended after $took ms: $(cat "$work/err")"
done

# A compositor without a seat: SDL's Wayland video would crash there; the program says why.
start_weston headless-backend.so maze-headless
status=0
(cd "$work" && exec env -u DISPLAY WAYLAND_DISPLAY=maze-headless SDL_VIDEODRIVER=wayland \
    timeout 10 "$maze") >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail_with "$work/err" "on a seatless compositor the maze ended with status $status"
[ "$(wc -l <"$work/err")" -eq 1 ] &&
    grep -qx "cannot open a window on display maze-headless: the Wayland compositor there offers no seat (no keyboard or pointer), which SDL's Wayland video needs" \
        "$work/err" || fail_with "$work/err" "on a seatless compositor the maze did not say why in one line"
echo "wayland test passed: the maze and the sprite show ran on Weston; a lost one ended the maze; a seatless one was refused"
