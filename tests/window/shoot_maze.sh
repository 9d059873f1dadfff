#!/usr/bin/env bash
# Starts the real program on the display of the moment (run it under with_xvfb.sh) in a folder
# holding tiles.bmp, waits until the screen holds still, saves it as a PPM with ImageMagick and
# ends the program with Esc.
# Usage: shoot_maze.sh <maze> <tiles.bmp> <out.ppm>
set -u
maze=$1 tiles=$2 out=$3
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "shoot_maze.sh: $*" >&2
    [ -s "$work/stderr" ] && { echo "--- the program's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

cp "$tiles" "$work/tiles.bmp" && chmod u+w "$work/tiles.bmp"
(cd "$work" && exec "$maze") 2>"$work/stderr" &
pid=$!
timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null ||
    fail "no window within 10 s"
xdotool mousemove 0 0
# Still: two shots half a second apart alike.
steady=
for _ in $(seq 40); do
    import -window root -depth 8 "$work/a.ppm" 2>/dev/null || fail "cannot read the screen"
    sleep 0.5
    import -window root -depth 8 "$work/b.ppm" 2>/dev/null || fail "cannot read the screen"
    if cmp -s "$work/a.ppm" "$work/b.ppm"; then
        steady=1
        break
    fi
done
[ -n "$steady" ] || fail "the screen did not hold still within 40 s"
cp "$work/b.ppm" "$out"

xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program within 10 s"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$work/stderr" ] && fail "the program wrote to standard error"
exit 0
