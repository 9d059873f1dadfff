#!/usr/bin/env bash
# A page of text against sprites of the same rectangles (bench/text_bench.cpp): timings, then the
# instructions per frame of each case under callgrind, which a busy machine does not disturb.
# Usage: scripts/run-text-bench.sh [build folder, default build]
set -euo pipefail
build=${1:-build}
frames=${FRAMES:-10}
bench="$build/bench/text_bench"
cmake --build "$build" --target text_bench
[ -x "$bench" ] || { echo "no $bench: configure with -DMAZE_BENCH=ON" >&2; exit 1; }

echo "== text against sprites (5 repetitions interleaved at random, medians)"
"$bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 | grep -E "median|^-|^Benchmark"

if ! command -v valgrind > /dev/null; then
    echo "valgrind not installed: no instruction counts" >&2
    exit 0
fi
echo "== instructions per frame under callgrind ($frames frames each, drawn on one thread)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for font in dejavu14 builtin builtin2; do
    declare -A ir=()
    for kind in Text SpritesAsGlyphs; do
        file="$out/$kind.$font.out"
        MAZE_BANDS=off valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
            --toggle-collect=TextBenchFrames "$bench" --frames="$frames" --case="$kind/$font" \
            > /dev/null 2>&1
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$file")
        ir[$kind]=$((total / frames))
    done
    printf '%s: text %s, sprites %s instructions per frame of 2,000; text / sprites = %s\n' \
        "$font" "${ir[Text]}" "${ir[SpritesAsGlyphs]}" \
        "$(awk -v a="${ir[Text]}" -v b="${ir[SpritesAsGlyphs]}" 'BEGIN { printf "%.3f", a / b }')"
done
