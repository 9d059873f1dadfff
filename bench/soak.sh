#!/usr/bin/env bash
# The sprite show at full load for a long run (10 minutes unless SOAK_SECONDS says otherwise) on
# an Xvfb display of its own, every frame drawn in bands on one thread per core: the show's
# memory (resident set), its thread count and the ticks it keeps per second, sampled every
# SOAK_EVERY seconds (default 10), compared between the first and the last minute. A run is flat
# when the resident set grew by at most 5 % (plus 2 MiB for the allocator's own slack), the
# thread count did not change and the ticks kept per second did not fall by more than 10 %.
#
# Full load: the show's automatic count, as many sprites as the machine keeps at 100 ticks a
# second (SOAK_SPRITES=N holds N sprites instead, and the ticks kept then show the load).
# MAZE_BANDS (default always: every frame held and drawn on one thread per core) is passed on.
# Usage: soak.sh <sprites program>; exits 1 when the run was not flat or the show failed.
set -uo pipefail
show=${1:?usage: soak.sh <sprites program>}
seconds=${SOAK_SECONDS:-600}
every=${SOAK_EVERY:-10}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$show" ] || { echo "soak.sh: $show is not a program that can be run" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "soak.sh: xdotool is not installed (make deps installs it)" >&2; exit 1; }

if [ -z "${SOAK_ON_DISPLAY:-}" ]; then
    SOAK_ON_DISPLAY=1 exec "$here/../tests/window/with_xvfb.sh" "$0" "$@"
fi

source "$here/../scripts/end_started.sh"
work=$(mktemp -d)
pid=
trap 'end_started "$pid"; rm -rf "$work"' EXIT
args=()
[ -n "${SOAK_SPRITES:-}" ] && args=(--sprites "$SOAK_SPRITES")
export MAZE_BANDS=${MAZE_BANDS:-always}

"$show" "${args[@]}" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sprites' | head -n1)
if [ -z "$window" ]; then
    echo "soak.sh: no sprite show window within 10 s" >&2
    cat "$work/stderr" >&2
    exit 1
fi

# One sample a line: seconds since the start, resident set (KiB), threads, sprites, ticks/s (the
# show's title gives the last 50-tick window's rate).
status_field() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$pid/status"; }
echo "soak: $seconds s, sample every $every s, MAZE_BANDS=$MAZE_BANDS on $(nproc) cores," \
    "${SOAK_SPRITES:+$SOAK_SPRITES sprites}${SOAK_SPRITES:-automatic count}"
printf '%6s %10s %8s %8s %8s\n' s "RSS KiB" threads sprites ticks/s
start=$(date +%s)
while :; do
    now=$(($(date +%s) - start))
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "soak.sh: the show ended by itself after $now s" >&2
        cat "$work/stderr" >&2
        exit 1
    fi
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    sprites=$(sed -nE 's/^Sprites: ([0-9]+) \|.*/\1/p' <<<"$title")
    ticks=$(sed -nE 's/^Sprites: [0-9]+ \| ([0-9.]+) ticks\/s.*/\1/p' <<<"$title")
    printf '%6d %10s %8s %8s %8s\n' "$now" "$(status_field VmRSS)" "$(status_field Threads)" \
        "${sprites:-?}" "${ticks:-?}" | tee -a "$work/samples"
    [ "$now" -ge "$seconds" ] && break
    sleep "$every"
done
peak=$(status_field VmHWM)

xdotool key --window "$window" Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
ended=0
wait "$pid" || ended=$?
pid=
if [ "$ended" -ne 0 ]; then
    echo "soak.sh: the show ended with status $ended after Esc" >&2
    cat "$work/stderr" >&2
    exit 1
fi
cat "$work/stdout"

# The first and last minute's means (the first sample, taken as the window opens, is left out).
awk -v seconds="$seconds" -v peak="$peak" '
    NR > 1 && $1 <= 70 { n0++; r0 += $2; t0 += $3; s0 += $4; k0 += $5; }
    NR > 1 && $1 >= seconds - 60 { n1++; r1 += $2; t1 += $3; s1 += $4; k1 += $5 }
    { if (min == "" || $3 < min) min = $3; if ($3 > max) max = $3 }
    END {
        if (n0 == 0 || n1 == 0) { print "soak: too few samples to compare"; exit 1 }
        r0 /= n0; r1 /= n1; k0 /= n0; k1 /= n1; s0 /= n0; s1 /= n1
        printf "first minute: RSS %.1f MiB, threads %.0f, %.0f sprites, %.1f ticks/s\n", r0 / 1024, t0 / n0, s0, k0
        printf "last minute:  RSS %.1f MiB, threads %.0f, %.0f sprites, %.1f ticks/s\n", r1 / 1024, t1 / n1, s1, k1
        printf "peak RSS %.1f MiB; threads between %d and %d over the run\n", peak / 1024, min, max
        flat = r1 <= r0 * 1.05 + 2048 && min == max && k1 >= 0.9 * k0
        printf "flat: %s (RSS %+.1f %%, ticks/s %+.1f %%)\n", flat ? "yes" : "NO", 100 * (r1 / r0 - 1), 100 * (k1 / k0 - 1)
        exit flat ? 0 : 1
    }' "$work/samples"
