#!/usr/bin/env bash
# Runs the frame benchmarks of <builddir> (default: build): the image check, the timings with the
# ratios against SDL2's software renderer and the plain-store floor, and the instructions per
# frame of each under callgrind (stable on a busy machine).
set -euo pipefail
build=${1:-build}
frames=${FRAMES:-20}
bench="$build/bench/frame_bench"
cmake --build "$build" --target frame_bench
[ -x "$bench" ] || { echo "no $bench: configure with -DMAZE_BENCH=ON" >&2; exit 1; }

echo "== the frame drawn by us and by SDL2: pixels per frame, agreement of the images"
"$bench" --check

echo "== timings (5 repetitions interleaved at random, medians)"
"$bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2

count_frames() {
    echo "== instructions per frame under callgrind ($frames frames each)"
    local out
    out=$(mktemp -d)
    declare -A ir
    for player in 320 178; do
        for what in d3d sdl floor; do
            file="$out/$what.$player.out"
            valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
                --toggle-collect=MazeBenchFrames "$bench" --frames="$frames" --draw="$what" \
                --player="$player" > /dev/null 2>&1
            total=$(awk '/^(summary|totals):/ { print $2; exit }' "$file")
            ir[$what.$player]=$((total / frames))
        done
        printf 'player x %s: ours %s, SDL2 %s, store floor %s instructions per frame; SDL2 / ours = %s\n' \
            "$player" "${ir[d3d.$player]}" "${ir[sdl.$player]}" "${ir[floor.$player]}" \
            "$(awk -v a="${ir[sdl.$player]}" -v b="${ir[d3d.$player]}" 'BEGIN { printf "%.1f", a / b }')"
    done
    rm -rf "$out"
}
if command -v valgrind > /dev/null; then
    count_frames
else
    echo "valgrind not installed: no instruction counts" >&2
fi

# The sprite benchmarks: ours beside SDL2, pixman and llvmpipe.
"$(dirname "$0")/run-sprite-bench.sh" "$build"

# Text: a page of 2,000 glyphs against 2,000 sprites of the same rectangles.
"$(dirname "$0")/run-text-bench.sh" "$build"
