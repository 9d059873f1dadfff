# The game under test, for window-test scripts to source: a work folder ($work, removed at exit with
# the game, if still running), the game started in it and ended, and failures that show what the
# game wrote. Set maze before sourcing. The game's standard error goes to $work/stderr.
work=$(mktemp -d)
pid=
others=()
cleanup() {
    # A game stuck in a modal box would not answer a polite request.
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    for other in "${others[@]}"; do kill "$other" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/stderr" ] && { echo "--- the program's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}
running() { kill -0 "$pid" 2>/dev/null; }
# fail_with <file> <why>: fails, showing the end of the file (a log, the events a probe wrote).
fail_with() {
    echo "--- $1:" >&2
    tail -n 40 "$1" >&2
    fail "$2"
}
# expect_esc_ended <name> [seconds]: waits up to seconds (10) for the program ($pid) to end after
# Esc, wanting status 0; name says what it is in the failures.
expect_esc_ended() {
    local name=$1 seconds=${2:-10} status=0
    for _ in $(seq $((seconds * 10))); do
        running || break
        sleep 0.1
    done
    running && fail "Esc did not end the $name within $seconds s"
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the $name ended with status $status"
}

# Starts the game in the work folder and waits for its window to show; game is its id.
game=
start_game() {
    (cd "$work" && exec "$maze") 2>"$work/stderr" &
    pid=$!
    game=$(timeout 10 xdotool search --sync --onlyvisible --name '^Maze$' | head -n1)
    [ -n "$game" ] || fail "no game window within 10 s"
}

# Waits up to 10 s for the game to end after Esc ($1 says what came before), wanting status 0.
expect_game_ended() {
    for _ in $(seq 100); do
        running || break
        sleep 0.1
    done
    running && fail "Esc did not end the game within 10 s $1"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "Esc ended the game with status $status"
}

# Starts the game and puts the pointer over it (start), or ends it with Esc (stop_with_esc).
start() {
    start_game
    xdotool mousemove 320 240
}
stop_with_esc() {
    xdotool key Escape
    expect_game_ended ""
}
