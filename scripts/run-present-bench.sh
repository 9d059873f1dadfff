#!/usr/bin/env bash
# Presenting the maze frame to full-screen windows of several screens, each on an Xvfb server of
# its own: our presenter beside SDL's software renderer (CPU time of this process per present,
# medians of 5), the ratio of the two, our scaler alone into memory, the floor (one plain copy
# of the scaled frame's bytes, in the same run) with our present's and our scaler's ratio to it,
# and the ticks per second the real program keeps on the largest screen.
# Usage: run-present-bench.sh [builddir] (default: build)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
xvfb="$here/../tests/window/with_xvfb.sh"
cmake --build "$build" --target present_bench tick_bench
[ -x "$build/bench/present_bench" ] || { echo "no $build/bench/present_bench: configure with -DMAZE_BENCH=ON" >&2; exit 1; }

screens=${SCREENS:-"640x480x16 640x480x24 1024x768x16 1024x768x24 1920x1080x16 1920x1080x24"}
printf '%-14s %10s %10s %10s %10s %9s %11s %11s\n' screen "ours us" "SDL us" "scale us" \
    "copy us" "SDL/ours" "ours/copy" "scale/copy"
for screen in $screens; do
    out=$(XVFB_SCREEN=$screen "$xvfb" "$build/bench/present_bench" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true --benchmark_min_time=0.3 2>&1) || {
        echo "$out" >&2
        exit 1
    }
    # The CPU column of the medians: "name  time us  cpu us  iterations ...".
    cpu() { echo "$out" | awk -v n="$1" '$1 ~ n"(/process_time)?_median$" { print $4; exit }'; }
    ours=$(cpu BM_Present) sdl=$(cpu BM_PresentSdlRenderer) scale=$(cpu BM_ScaleIntoMemory)
    copy=$(cpu BM_CopyFrameBytes)
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
    printf '%-14s %10s %10s %10s %10s %9s %11s %11s\n' "$screen" "$ours" "$sdl" "$scale" "$copy" \
        "$(ratio "$sdl" "$ours")" "$(ratio "$ours" "$copy")" "$(ratio "$scale" "$copy")"
done

last=${screens##* }
echo "== the program on $last: ticks per second (the timer asks for 100)"
XVFB_SCREEN=$last "$xvfb" "$build/bench/tick_bench" --benchmark_filter=OnDisplay 2>&1 |
    grep -E 'OnDisplay|error' || true
