#!/usr/bin/env bash
# The library as an outside program meets it (run under with_xvfb.sh, 800x600): installed from
# the build folder into a prefix of its own; the sprite show configured and built against that
# copy with find_package; a small program built with nothing but the flags of maze2d.pc; then the
# show started from a folder holding nothing of it. It must put sprites on the screen, switch
# modes on keys 1-3, quit after --frames ticks with status 0 and print sane counts.
# Usage: sprites_install_test.sh <build folder> <source folder> <cmake> <c++ compiler>
# EXAMPLE_CXXFLAGS: flags the library was built with that its users need too (sanitizers).
set -u
build=$1 source=$2 cmake=$3 cxx=$4
flags=${EXAMPLE_CXXFLAGS:-}
source "$(dirname "$0")/outside_program.sh"

install_library
for f in lib/cmake/Maze2D/Maze2DConfig.cmake lib/pkgconfig/maze2d.pc include/maze2d/gfx/d3d_device.h \
    include/maze2d/platform/d3d9/d3d9.h include/maze2d/util/trig.h lib/libmaze2d_gfx_d3d_device.a \
    include/maze2d/gfx/text.h lib/libmaze2d_gfx_text.a; do
    [ -f "$prefix/$f" ] || fail "the install has no $f"
done
# Only the library: nothing of the demo, its assets, tests, benchmarks or fuzzers.
extra=$(find "$prefix" -type f ! -path "$prefix/include/maze2d/*" ! -path "$prefix/lib/cmake/Maze2D/*" \
    ! -name 'libmaze2d_*.a' ! -name maze2d.pc)
[ -z "$extra" ] || fail "the install holds more than the library: $extra"

build_example sprites "the sprite show"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
pc_cflags=$(pkg-config --cflags maze2d) && pc_libs=$(pkg-config --libs maze2d) ||
    fail "pkg-config does not know maze2d"
# shellcheck disable=SC2086 # the flags are words
{ "${ccache[@]}" "$cxx" -std=c++20 $flags $pc_cflags -c \
    "$source/tests/install/pkg_config_probe.cpp" -o "$work/probe.o" &&
    "$cxx" $flags "$work/probe.o" $pc_libs -o "$work/probe"; } >"$work/probe_build.log" 2>&1 ||
    fail_with "$work/probe_build.log" "a program did not build with the flags of maze2d.pc: $pc_cflags $pc_libs"
echo "not a picture" >"$work/bad.bmp"
"$work/probe" "$work/bad.bmp" >"$work/probe.out" 2>&1 || fail_with "$work/probe.out" "the probe failed"
mapfile -t lines <"$work/probe.out"
[ "${#lines[@]}" -eq 6 ] && [ "${lines[0]}" = "isqrt 12" ] && [ "${lines[1]}" = "drew no" ] &&
    [[ ${lines[2]} == "error: $work/bad.bmp: "?* ]] && [ "${lines[3]}" = "text 36" ] &&
    [ "${lines[4]}" = "font error: $work/bad.bmp: the file is not a font (no format FreeType reads)" ] &&
    [ "${lines[5]}" = "main form none" ] ||
    fail_with "$work/probe.out" "the probe's output is not what the library does"

show=$work/sprites/sprites
mkdir "$work/elsewhere"
cd "$work/elsewhere" || fail "no folder to run in"

# A wrong option is refused in plain words.
"$show" --frames ten >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "--frames ten ended with status $status, expected 2"
grep -q "^sprites: --frames takes a whole number from 1 to [0-9]*, not 'ten'$" "$work/err" ||
    fail_with "$work/err" "--frames ten is not refused in plain words"

# A fixed count holds for the whole run.
"$show" --sprites 250 --frames 30 >"$work/out" 2>"$work/err" || fail_with "$work/err" "--sprites 250 failed"
grep -Eq '^ticks 30 in [0-9.]+ s \([0-9.]+ a second\), 250 sprites at the end, mode alpha blend$' \
    "$work/out" || fail_with "$work/out" "--sprites 250 --frames 30 did not hold 250 sprites for 30 ticks"
[ -s "$work/err" ] && fail_with "$work/err" "the fixed-count run wrote to standard error"

# The automatic show: on the screen, switched to opaque by key 1, quitting by itself.
"$show" --frames 500 >"$work/out" 2>"$work/err" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sprites' | head -n1)
[ -n "$window" ] || fail "no window within 10 s"
xdotool mousemove --window "$window" 320 240
sleep 1
import -window "$window" "$work/shot.png" 2>/dev/null || fail "no screenshot"
size=$(identify -format '%wx%h' "$work/shot.png")
[ "$size" = 640x480 ] || fail "the window is $size, expected 640x480"
colours=$(identify -format '%k' "$work/shot.png")
mean=$(identify -format '%[fx:int(mean*1000)]' "$work/shot.png")
[ "$colours" -ge 32 ] && [ "$mean" -ge 50 ] ||
    fail "the screen shows no sprites: $colours colours, mean brightness $mean/1000"
xdotool key 1
title=
for _ in $(seq 50); do
    title=$(xdotool search --name '^Sprites' getwindowname 2>/dev/null | head -n1)
    [[ $title == *"| opaque |"* ]] && break
    sleep 0.1
done
[[ $title =~ ^Sprites:\ [0-9]+\ \|\ [0-9]+\ ticks/s\ \|\ opaque\ \|\ automatic\ count$ ]] ||
    fail "after key 1 the title is '$title'"
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the show did not quit after 500 ticks"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail_with "$work/err" "the show ended with status $status"
[ -s "$work/err" ] && fail_with "$work/err" "the show wrote to standard error"
grep -Eq '^kept [0-9]+ sprites at 100 ticks a second$' "$work/out" &&
    grep -Eq '^ticks 500 in [0-9.]+ s \([0-9.]+ a second\), [1-9][0-9]* sprites at the end, mode opaque$' \
        "$work/out" || fail_with "$work/out" "the show's counts are not sane"
echo "sprites install test passed: $(paste -sd ' ' "$work/out")"
