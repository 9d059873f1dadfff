#!/usr/bin/env bash
# The real program where no window can be opened: one line that names the display and says why in
# plain words, and exit status 1.
# Usage: maze_no_display_test.sh <maze> <tiles.bmp> <case>, the case being
#   unset       no DISPLAY at all
#   unanswered  DISPLAY naming a display no X server answers on
#   8bit        the DISPLAY given, an 8-bit screen (run under with_xvfb.sh, XVFB_SCREEN=...x8)
set -u
maze=$1 tiles=$2 case=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$tiles" "$work/tiles.bmp"

# A display number no server has taken.
free_display() {
    local n
    for n in $(seq 90 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
    done
    echo "no free display number" >&2
    exit 1
}

case "$case" in
unset)
    run=(env -u DISPLAY -u WAYLAND_DISPLAY)
    want='^cannot open a window: no display is set \(DISPLAY is empty\)$' ;;
unanswered)
    display=$(free_display)
    run=(env -u WAYLAND_DISPLAY DISPLAY="$display")
    want="^cannot open a window on display $display: no X server answers there\$" ;;
8bit)
    [ -n "${DISPLAY:-}" ] || { echo "FAIL: the 8-bit case runs under with_xvfb.sh" >&2; exit 1; }
    run=(env -u WAYLAND_DISPLAY)
    want="^cannot open a window on display $DISPLAY: its 8-bit colour depth is not supported \(16, 24 or 32 bits needed\)\$" ;;
*)
    echo "FAIL: unknown case '$case'" >&2
    exit 1 ;;
esac

status=0
(cd "$work" && exec "${run[@]}" timeout 10 "$maze") 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, expected 1" >&2; cat "$work/stderr" >&2; exit 1; }
lines=$(wc -l <"$work/stderr")
[ "$lines" -eq 1 ] || { echo "FAIL: $lines lines on standard error, expected 1:" >&2; cat "$work/stderr" >&2; exit 1; }
grep -Eq "$want" "$work/stderr" ||
    { echo "FAIL: unexpected message:" >&2; cat "$work/stderr" >&2; exit 1; }
echo "maze, $case: $(cat "$work/stderr")"
