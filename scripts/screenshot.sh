#!/usr/bin/env bash
# Writes the pictures in docs/ of the demo running on a display of its own (Xvfb, 640x480):
#   screenshot.png  after the player has walked left up to a wall, as the program starts drawing;
#   mode1.png, mode2.png, mode3.png  the same frame after the keys 1 (opaque drawing), 2 (alpha
#                   test) and 3 (alpha blending).
# The game is started in assets/, where its tile sheet lies, and ended however the script ends.
# Usage: scripts/screenshot.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
maze="$build/app/maze"
[ -x "$maze" ] || { echo "no $maze: run 'make build' first" >&2; exit 1; }
mkdir -p "$root/docs"

export MAZE="$maze" ASSETS="$root/assets" DOCS="$root/docs" SCRIPTS="$root/scripts"
XVFB_SCREEN=640x480x24 "$root/tests/window/with_xvfb.sh" bash -c '
    set -euo pipefail
    source "$SCRIPTS/end_started.sh"
    log=$(mktemp)
    pid=
    trap "end_started \"\$pid\"; rm -f \"$log\"" EXIT
    (cd "$ASSETS" && exec "$MAZE") 2>"$log" &
    pid=$!
    if ! timeout 10 xdotool search --sync --onlyvisible --name "^Maze$" >/dev/null; then
        echo "screenshot.sh: the game showed no window within 10 s" >&2
        cat "$log" >&2
        exit 1
    fi
    # Waits until two reads of the screen half a second apart are alike, then keeps the last.
    shoot() {
        for _ in $(seq 20); do
            import -window root "$1.a.png"
            sleep 0.5
            import -window root "$1"
            if cmp -s <(convert "$1.a.png" rgb:-) <(convert "$1" rgb:-); then
                rm -f "$1.a.png"
                return 0
            fi
        done
        rm -f "$1.a.png"
        echo "screenshot.sh: the screen did not hold still for $1" >&2
        return 1
    }
    xdotool mousemove 320 240
    # Left until the wall at column 6 stops the player, at (178, 240).
    xdotool keydown Left; sleep 1.6; xdotool keyup Left
    shoot "$DOCS/screenshot.png"
    # The key takes effect on release; the next frame shows it.
    for mode in 2 3 1; do
        xdotool key "$mode"
        shoot "$DOCS/mode$mode.png"
    done
    xdotool key Escape
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "screenshot.sh: Esc did not end the game" >&2
        exit 1
    fi
    wait "$pid"
    pid=
    if [ -s "$log" ]; then
        echo "screenshot.sh: the game wrote to standard error:" >&2
        cat "$log" >&2
        exit 1
    fi
'
echo "wrote $root/docs/screenshot.png and mode1.png, mode2.png, mode3.png"
