#!/usr/bin/env bash
# Runs the sprite benchmarks of <builddir> (default: build): the image check, the timings of ours
# and the peers (llvmpipe on its default threads, then on one; Skia through Node, its package
# installed into <builddir>/skia), ours on 1 to 8 band threads, and the instructions per frame
# and per covered pixel of each under callgrind, with the instruction sets they were taken with.
set -euo pipefail
build=${1:-build}
frames=${SPRITE_FRAMES:-3}
bench="$build/bench/sprites_bench"
cmake --build "$build" --target sprites_bench
[ -x "$bench" ] || { echo "no $bench: configure with -DMAZE_BENCH=ON" >&2; exit 1; }
# Each timing: the median of 3 repetitions.
medians=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2)

# Skia: @napi-rs/canvas (its binary inside the package) into <builddir>/skia, once.
skia="$build/skia"
if command -v npm > /dev/null && command -v node > /dev/null; then
    mkdir -p "$skia"
    if [ ! -d "$skia/node_modules/@napi-rs/canvas" ]; then
        [ -f "$skia/package.json" ] || echo '{"private": true}' > "$skia/package.json"
        npm install --prefix "$skia" --no-audit --no-fund @napi-rs/canvas > /dev/null
    fi
    echo "== Skia ($(node -p "require('$skia/node_modules/@napi-rs/canvas/package.json').version" \
        2> /dev/null || echo '?') of @napi-rs/canvas): its frames and timings"
    "$bench" --export="$skia"
    node "$(dirname "$0")/../bench/skia/sprites_skia.mjs" "$skia" "$skia"
    export SPRITE_SKIA_DIR="$skia"
else
    echo "no node or npm: Skia left out" >&2
fi

echo "== sprites drawn by ours and the peers: covered pixels, agreement of the images"
"$bench" --check

echo "== instruction sets"
"$bench" --isa

echo "== timings (3 repetitions interleaved at random, medians; llvmpipe on its default threads)"
"$bench" "${medians[@]}" --benchmark_enable_random_interleaving=true

echo "== llvmpipe on one thread"
LP_NUM_THREADS=1 "$bench" --benchmark_filter='/gl/' "${medians[@]}"

echo "== llvmpipe with one draw call per sprite (a change of state before each)"
SPRITE_GL_DRAWS=per-sprite "$bench" --benchmark_filter='/gl/' "${medians[@]}"

echo "== ours on one thread (every frame drawn at once, MAZE_BANDS=off)"
MAZE_BANDS=off "$bench" --benchmark_filter='/ours' "${medians[@]}"

echo "== ours on 1, 2, 3, 4 and 8 band threads (how a frame divides among them: bands)"
"$bench" --bands "${medians[@]}"

echo "== ours in AVX2, SSE2 and scalar code"
for simd in avx2 sse2 scalar; do
    MAZE_SIMD=$simd "$bench" --benchmark_filter='/ours' "${medians[@]}"
done

if ! command -v valgrind > /dev/null; then
    echo "valgrind not installed: no instruction counts" >&2
    exit 0
fi
echo "== instructions under callgrind ($frames frames each; W5 with 1000 sprites, P with 2000; llvmpipe"
echo "   rasterizing on the calling thread, LP_NUM_THREADS=0, and ours drawing each frame at"
echo "   once, MAZE_BANDS=off, as callgrind counts the calling thread)"
echo "   under valgrind's CPU:"
valgrind --tool=none "$bench" --isa 2> /dev/null | sed 's/^/   /'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-5s %-12s %16s %12s %10s %10s\n' list renderer "instr/frame" "covered px" "instr/px" "/ours"
for list in W1 W2 W2b W3 W5 P; do
    ours=0
    for renderer in ours ours/sse2 ours/scalar sdl pixman gl; do
        file="$out/$list.${renderer/\//.}.out"
        simd=avx2
        [ "${renderer#ours/}" != "$renderer" ] && simd=${renderer#ours/}
        log=$(MAZE_SIMD=$simd MAZE_BANDS=off LP_NUM_THREADS=0 valgrind --tool=callgrind \
            --callgrind-out-file="$file" --collect-atstart=no --toggle-collect=SpriteBenchFrames \
            "$bench" --frames="$frames" --list="$list" --renderer="${renderer%%/*}" 2> /dev/null)
        total=$(awk '/^(summary|totals):/ { print $2; exit }' "$file")
        px=$(sed -n 's/.*sprites, \([0-9]*\) covered pixels per frame.*/\1/p' <<< "$log")
        per=$((total / frames))
        [ "$renderer" = ours ] && ours=$per
        printf '%-5s %-12s %16s %12s %10s %10s\n' "$list" "$renderer" "$per" "$px" \
            "$(awk -v a="$per" -v b="$px" 'BEGIN { printf "%.1f", a / b }')" \
            "$(awk -v a="$per" -v b="$ours" 'BEGIN { printf "%.3fx", a / b }')"
    done
done
