# For scripts that start a program in the background, to source: end_started PID ends it if it
# still runs (asked politely, then forced after 3 s) and waits for it, so nothing is left behind.
end_started() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    for _ in $(seq 30); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # A program held in a modal box does not answer a polite request.
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}
