#!/usr/bin/env bash
# Writes the pictures in docs/ of the demo running on a display of its own (Xvfb, 640x480):
#   screenshot.png  after the player has walked left up to a wall, as the program starts drawing;
#   mode1.png, mode2.png, mode3.png  the same frame after the keys 1 (opaque drawing), 2 (alpha
#                   test) and 3 (alpha blending).
# Usage: scripts/screenshot.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
maze="$build/app/maze"
[ -x "$maze" ] || { echo "no $maze: run 'make build' first" >&2; exit 1; }
mkdir -p "$root/docs"

export MAZE="$maze" ASSETS="$root/assets" DOCS="$root/docs"
XVFB_SCREEN=640x480x24 "$root/tests/window/with_xvfb.sh" bash -c '
    set -euo pipefail
    (cd "$ASSETS" && exec "$MAZE") &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    timeout 10 xdotool search --sync --onlyvisible --name "^Form1$" >/dev/null
    xdotool mousemove 320 240
    sleep 0.5
    # Left until the wall at column 6 stops the player, at (178, 240).
    xdotool keydown Left; sleep 1.2; xdotool keyup Left
    sleep 0.3
    import -window root "$DOCS/screenshot.png"
    # The key takes effect on release; a few ticks later the frame shows it.
    for mode in 2 3 1; do
        xdotool key "$mode"
        sleep 0.3
        import -window root "$DOCS/mode$mode.png"
    done
    xdotool key Escape
    wait "$pid"
    trap - EXIT
'
echo "wrote $root/docs/screenshot.png and mode1.png, mode2.png, mode3.png"
