# The real program in a scratch folder, for the window tests to source (after setting maze to the
# program): $work (removed at exit with the program, if still running), fail, start and
# stop_with_esc. The program's standard error goes to $work/stderr.

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr" ] && { echo "--- the program's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}
# Starts the program and waits for its window ("Form1") to show, the pointer over it.
start() {
    (cd "$work" && exec "$maze") 2>"$work/stderr" &
    pid=$!
    timeout 10 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null ||
        fail "no window within 10 s"
    xdotool mousemove 320 240
}
stop_with_esc() {
    xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program within 10 s"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "Esc ended the program with status $status"
}
