#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for the given number of seconds on a temporary copy of its
# seed corpus, and fails if any target finds a crash, a leak, a timeout or an out-of-memory input.
# Usage: scripts/run-fuzzers.sh <fuzz-build-dir> <seconds>
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 <fuzz-build-dir> <seconds>" >&2
    exit 2
fi
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for name in bmp jpeg png font; do
    target="$build/fuzz/${name}_fuzzer"
    if [ ! -x "$target" ]; then
        echo "missing fuzz target $target (build it with 'make fuzz-build')" >&2
        exit 2
    fi
    corpus="$work/$name-corpus"
    artifacts="$work/$name-artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp "$root/fuzz/corpus/$name/"* "$corpus/"
    echo "== ${name}_fuzzer for ${seconds} s"
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$work/$name.log" 2>&1; then
        grep -E "^stat::number_of_executed_units|^Done" "$work/$name.log" || true
    else
        failed=1
        echo "${name}_fuzzer found a fault:" >&2
        tail -n 60 "$work/$name.log" >&2
        mkdir -p "$root/fuzz-out"
        cp "$artifacts"/* "$root/fuzz-out/" 2>/dev/null || true
        echo "the input that caused it is in fuzz-out/" >&2
    fi
done
exit $failed
