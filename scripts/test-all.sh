#!/usr/bin/env bash
# Runs every stage of the test run, even after one fails, and ends on one line that says how each
# went. Exits non-zero when any stage failed.
# Usage: scripts/test-all.sh <stage>=<make target>...
set -uo pipefail
summary=()
failed=0
for stage in "$@"; do
    name=${stage%%=*}
    target=${stage#*=}
    echo "==== $name: make $target"
    if make --no-print-directory "$target"; then
        summary+=("$name passed")
    else
        summary+=("$name FAILED")
        failed=1
    fi
done
line=$(IFS=,; echo "${summary[*]}")
echo
echo "make test: ${line//,/, }"
exit $failed
