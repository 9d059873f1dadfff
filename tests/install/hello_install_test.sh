#!/usr/bin/env bash
# The smallest program as a newcomer builds it (run under with_xvfb.sh): the library installed into
# a prefix of its own, examples/hello configured and built against it with find_package, then
# started in its own folder. Its face must show, move right while Right is held, and Esc must end
# it with status 0 and nothing on standard error. Started where its picture is not, it says so.
# Usage: hello_install_test.sh <build folder> <source folder> <cmake> <c++ compiler>
# EXAMPLE_CXXFLAGS: flags the library was built with that its users need too (sanitizers).
set -u
build=$1 source=$2 cmake=$3 cxx=$4
flags=${EXAMPLE_CXXFLAGS:-}
source "$(dirname "$0")/outside_program.sh"
install_library
build_example hello hello

# The left edge of the face on a screenshot of the window: its yellow pixels' bounding box.
face_left() {
    import -window "$1" "$work/shot.png" 2>/dev/null || return 1
    convert "$work/shot.png" -fuzz 8% -fill black +opaque '#f0b020' -trim -format '%X' info: |
        tr -d '+'
}

cd "$work/hello" || fail "no build folder"
./hello 2>"$work/err" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Hello$' | head -n1)
[ -n "$window" ] || fail "no window within 10 s"
sleep 0.5
before=$(face_left "$window") || fail "no screenshot"
# The picture is drawn from x 296; its yellow begins a few pixels inside its outline.
[ "$before" -ge 296 ] && [ "$before" -le 310 ] || fail "the face starts at x $before, not near 296"
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 0.2
after=$(face_left "$window") || fail "no screenshot"
[ "$after" -gt $((before + 30)) ] || fail "holding Right moved the face from x $before to $after"
xdotool key Escape
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end hello within 5 s"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail_with "$work/err" "hello ended with status $status"
[ -s "$work/err" ] && fail_with "$work/err" "hello wrote to standard error"

# Away from its picture it says which file it could not load.
mkdir "$work/elsewhere" && cd "$work/elsewhere" || fail "no folder to run in"
"$work/hello/hello" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do
    grep -q 'hello.bmp could not be loaded from this folder' "$work/err" && break
    sleep 0.1
done
grep -q 'hello.bmp could not be loaded from this folder' "$work/err" ||
    fail_with "$work/err" "started away from its picture, hello did not say so"
echo "hello install test passed: the face moved from x $before to $after"
