#!/usr/bin/env bash
# The X server going away under the running game, ended politely (SIGTERM, as at the end of a
# session) and killed (SIGKILL, as in a crash): the game must end within a second of the server,
# with one line that names the display and status 1, not hang on the dead connection.
# Usage: maze_display_lost_test.sh <maze> <tiles.bmp>
set -u
maze=$1 tiles=$2
source "$(dirname "$0")/game_session.sh"
cp "$tiles" "$work/tiles.bmp"

xvfb=
stop_xvfb() { [ -n "$xvfb" ] && kill -9 "$xvfb" 2>/dev/null; }
others_cleanup() { stop_xvfb; cleanup; }
trap others_cleanup EXIT

# A display of its own for each case, as the case takes it away.
start_xvfb() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    [ -s "$work/display" ] || fail "Xvfb gave no display number within 10 s"
    export DISPLAY=":$(head -n1 "$work/display")"
}

now_ms() { date +%s%3N; }

for signal in TERM KILL; do
    start_xvfb
    start_game
    sleep 0.5
    running || fail "the game ended before its display was stopped"
    kill -"$signal" "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=
    gone=$(now_ms)
    for _ in $(seq 100); do
        running || break
        sleep 0.02
    done
    running && fail "SIG$signal: the game still runs 2 s after its display $DISPLAY went away"
    took=$(($(now_ms) - gone))
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 1 ] || fail "SIG$signal: the game ended with status $status, expected 1"
    [ "$took" -le 1000 ] || fail "SIG$signal: the game took $took ms to end, more than a second"
    lines=$(wc -l <"$work/stderr")
    [ "$lines" -eq 1 ] || fail "SIG$signal: $lines lines on standard error, expected 1"
    want="^lost the display $DISPLAY: its X server closed the connection\$"
    grep -Eq "$want" "$work/stderr" || fail "SIG$signal: unexpected message"
    echo "maze, display stopped by SIG$signal: ended after $took ms: $(cat "$work/stderr")"
done
