#!/bin/bash
# normq started where no display can be had: without DISPLAY or WAYLAND_DISPLAY, and with a DISPLAY
# that no server answers. Each must end with status 2 and one line on standard error that names
# normq-cli, not Qt's platform-plugin advice or an abort.
# Usage: no_display.sh NORMQ
set -u
normq=$1
expected='normq: needs a graphical session, and no display could be opened; in a terminal, use normq-cli'
failures=0
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

check() {
    local what=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 60 "$normq" 2>"$errors" </dev/null
    local status=$?
    local text
    text=$(cat "$errors")
    if [[ $status -ne 2 || $text != "$expected" ]]; then
        echo "FAIL $what: status $status, standard error:"
        sed 's/^/  /' "$errors"
        failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

check "no display variable"
check "an empty DISPLAY" DISPLAY=
check "DISPLAY=:99999, no server" DISPLAY=:99999
check "WAYLAND_DISPLAY with no compositor" WAYLAND_DISPLAY=normq-no-such-compositor

exit $((failures > 0))
