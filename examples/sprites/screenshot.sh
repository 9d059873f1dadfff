#!/usr/bin/env bash
# Writes docs/sprites.png: the sprite show on a display of its own (Xvfb, 800x600; the picture is
# the window alone) after two seconds of running, with its count held at 400; then
# docs/sprites-additive.png: the same show in additive light (key 4), the mouse over the middle of
# the window and the sprite under it outlined.
# Usage: examples/sprites/screenshot.sh [sprites program, default build/examples/sprites/sprites]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
show=${1:-$root/build/examples/sprites/sprites}
[ -x "$show" ] || { echo "no $show: build the target sprites first" >&2; exit 1; }
mkdir -p "$root/docs"

export SHOW="$show" OUT="$root/docs/sprites.png" OUT2="$root/docs/sprites-additive.png"
export SCRIPTS="$root/scripts"
XVFB_SCREEN=800x600x24 "$root/tests/window/with_xvfb.sh" bash -c '
    set -euo pipefail
    source "$SCRIPTS/end_started.sh"
    pid=
    trap "end_started \"\$pid\"" EXIT
    "$SHOW" --sprites 400 --frames 600 >/dev/null &
    pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^Sprites" | head -n1)
    [ -n "$window" ] || { echo "screenshot.sh: the show opened no window within 10 s" >&2; exit 1; }
    sleep 2
    import -window "$window" "$OUT"
    xdotool key 4
    xdotool mousemove --window "$window" 320 240
    sleep 0.5
    import -window "$window" "$OUT2"
    wait "$pid"
    pid=
'
echo "wrote $root/docs/sprites.png and $root/docs/sprites-additive.png"
