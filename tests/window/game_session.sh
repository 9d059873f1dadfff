# The game under test, for window-test scripts to source: a work folder, the game started in it
# and ended, and failures that show what the game wrote. Set maze before sourcing.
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
