#!/bin/sh
# Runs a Windows program of the cross build under Wine, in the tests' own Wine prefix:
#   wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   wine_run.sh PREFIX --start   create the prefix if it does not exist yet, and start a private
#                                Xvfb on which every program of the prefix then runs
#   wine_run.sh PREFIX --stop    end the prefix's wineserver, every program still in it, and Xvfb
# Standard streams, the exit status and LC_ALL/LANG (the Windows locale) pass through. The first
# start in a new prefix takes a quarter of a minute or more; later ones a second or two.
# Plain sh: bash would warn on a locale in LC_ALL that the system has not generated.
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No menu entries, .NET or Gecko for a test prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

create() {
    [ -f "$prefix/.normq-ready" ] && return 0
    (
        # Tests that start together wait for the one that creates the prefix.
        flock 9
        if [ ! -f "$prefix/.normq-ready" ]; then
            rm -rf "$prefix"
            mkdir -p "$prefix"
            wineboot --init >/dev/null 2>&1
            # Wine reports Windows 7 unless told otherwise; per-monitor DPI needs 10.
            wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
            wineserver --wait
            touch "$prefix/.normq-ready"
        fi
    ) 9>"$prefix.lock"
}

# One X server for the whole run: Wine's desktop process stays on the display of the program that
# started it, so every program of the prefix must share one.
stop_display() {
    if [ -f "$prefix.xvfb" ]; then
        kill "$(cat "$prefix.xvfb")" 2>/dev/null || true
        rm -f "$prefix.xvfb" "$prefix.display"
    fi
}

start_display() {
    stop_display
    command -v Xvfb >/dev/null || return 0
    number=$(mktemp)
    # Its own session and no stream of the caller's, so that CTest does not wait for it.
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number" \
        </dev/null >/dev/null 2>&1 &
    echo $! >"$prefix.xvfb"
    tries=0
    while [ ! -s "$number" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "wine_run.sh: Xvfb did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    mv "$number" "$prefix.display"
}

case ${1:-} in
--start)
    create
    wineserver --kill 2>/dev/null || true  # one left on another display
    start_display
    ;;
--stop)
    if [ -d "$prefix" ]; then
        wineserver --kill 2>/dev/null || true
    fi
    stop_display
    ;;
*)
    create
    if [ -s "$prefix.display" ]; then
        DISPLAY=:$(cat "$prefix.display")
        export DISPLAY
    fi
    exec wine "$@"
    ;;
esac
