# Sourced by the end-to-end scripts: failing with a message, waiting for a condition, and running
# the calling script again inside a private X server and D-Bus session.

timeout_s=60  # a generous bound for each wait on a loaded 2-core machine; not a measure

fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

# Runs "$@" every 0.2 s until it succeeds or timeout_s runs out.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + timeout_s))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "timed out waiting for $what"
        sleep 0.2
    done
}

# Reads the window's result line over AT-SPI (read_result.py beside the calling script, in $here)
# and checks that it is `expected`, waiting while an earlier calculation's line is still shown.
expect_result() {
    local expected=$1 result
    result=$(/usr/bin/python3 "$here/read_result.py" normq "$timeout_s" "$expected") ||
        fail "no result line over AT-SPI"
    [ "$result" = "$expected" ] || fail "result line is '$result'"
    echo "result over AT-SPI: '$result'"
}

# Waits for the program started as $normq_pid to end after `what` and checks that its status is 0;
# clears normq_pid, so that the caller's clean-up leaves it alone.
expect_exit_zero() {
    local what=$1
    local deadline=$((SECONDS + timeout_s))
    while kill -0 "$normq_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "normq did not end after $what"
        sleep 0.2
    done
    local status=0
    wait "$normq_pid" || status=$?
    normq_pid=
    [ "$status" -eq 0 ] || fail "normq ended with status $status after $what"
    echo "normq ended with status 0 after $what"
}

# Starts a private Xvfb, runs `bash SCRIPT --in-session ARGS...` on it inside a D-Bus session of
# its own, and exits with that run's status.
rerun_in_x_session() {
    local script=$1
    shift
    x_work=$(mktemp -d)
    xvfb_pid=
    cleanup_x_session() {
        if [ -n "$xvfb_pid" ]; then
            kill "$xvfb_pid" 2>/dev/null || true
            wait "$xvfb_pid" 2>/dev/null || true
        fi
        rm -rf "$x_work"
    }
    trap cleanup_x_session EXIT
    # -displayfd picks a free display and writes its number once the server accepts clients.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$x_work/display" \
        2>"$x_work/xvfb.log" &
    xvfb_pid=$!
    wait_for "Xvfb to start" grep -q '[0-9]' "$x_work/display"
    local display
    display=":$(tr -dc 0-9 <"$x_work/display")"
    mkdir -m 700 "$x_work/runtime"
    local status=0
    env -u WAYLAND_DISPLAY DISPLAY="$display" XDG_RUNTIME_DIR="$x_work/runtime" \
        dbus-run-session -- bash "$script" --in-session "$@" || status=$?
    exit "$status"
}
