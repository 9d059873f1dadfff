#!/usr/bin/env bash
# The tests labelled threads in a ThreadSanitizer build, twice: every frame held and drawn in
# bands on one thread per core (MAZE_BANDS=always), then on four threads after each large frame
# (MAZE_BANDS=4; the banding tests also set 2, 3, 4 and 8 threads themselves). A test fails on
# any report (the sanitizer's exit status 66). Suppressions: tests/window/tsan.supp, outside
# libraries only.
# Usage: run-tsan-tests.sh <builddir> [ctest jobs]
set -uo pipefail
build=${1:?usage: run-tsan-tests.sh <builddir> [jobs]}
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
export TSAN_OPTIONS="suppressions=$here/../tests/window/tsan.supp:second_deadlock_stack=1:history_size=4"
status=0
for bands in always 4; do
    echo "== ThreadSanitizer, MAZE_BANDS=$bands"
    (cd "$build" && MAZE_BANDS=$bands ctest -L '^threads$' --output-on-failure -j "$jobs") || status=1
done
exit $status
