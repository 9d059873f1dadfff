#!/usr/bin/env bash
# Runs a command on a display of its own: a fresh Xvfb server on a free display number, stopped
# when the command ends. The screen size comes from XVFB_SCREEN (default 640x480x24).
# Usage: with_xvfb.sh command [args...]; the command's exit status is the script's.
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "with_xvfb.sh: Xvfb is not installed (make deps installs it)" >&2
    exit 1
fi

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp -noreset \
    3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$tmp"' EXIT

# Xvfb writes its display number once it accepts clients.
for _ in $(seq 200); do
    [ -s "$tmp/display" ] && break
    if ! kill -0 "$xvfb" 2>/dev/null; then
        echo "with_xvfb.sh: Xvfb did not start:" >&2
        cat "$tmp/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
    echo "with_xvfb.sh: Xvfb gave no display number within 10 s" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"

"$@"
