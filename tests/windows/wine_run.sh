#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in the tests' own Wine prefix:
#   wine_run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   wine_run.sh PREFIX --start    create the prefix if it does not exist yet
#   wine_run.sh PREFIX --stop     end the prefix's wineserver and every program still in it
# Standard streams, the exit status and LC_ALL/LANG (the Windows locale) pass through. The first
# start in a new prefix takes a quarter of a minute; later ones a second or two.
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine's programs ask for no desktop integration from a test's prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"

start() {
    [ -f "$prefix/.normq-ready" ] && return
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

case ${1:-} in
--start)
    start
    ;;
--stop)
    [ -d "$prefix" ] && wineserver --kill 2>/dev/null || true
    ;;
*)
    start
    exec wine "$@"
    ;;
esac
