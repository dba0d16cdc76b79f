#!/usr/bin/env bash
# The real normq.exe under Wine on a private Xvfb, driven from another Win32 process by
# window_driver.exe (its rectangle, controls, focus, tab order, keys, texts, message box, close).
# Wine draws the frames itself, in a virtual desktop as large as the screen, so the screenshots
# show the window as Windows would, caption and close box included.
#
# Runs, each a fresh start of normq.exe in the same Wine prefix:
#   1. as a stock prefix has it, without 「ＭＳ Ｐゴシック」 (as a Windows without the Japanese
#      supplemental fonts): the layout at 96, 120, 144 and 192 dpi (LogPixels) in the face that
#      stands in for it, IPAPGothic, every caption whole; screenshots window-wine-stock-DPI-start.png;
#   then with 「ＭＳ Ｐゴシック」 (and Tahoma, the message box's face) mapped to IPAPGothic:
#   2. the "." separator at 96 dpi, closed through 「閉じる」; screenshots window-wine-start.png,
#      window-wine.png (a result) and window-wine-message.png (the message box); pastes up to the
#      entry's limit and a million digits beyond it, their times printed for information;
#   3. the same, closed through the close box;
#   4. LC_ALL=de_DE.UTF-8, whose separator is ",", at 96 dpi;
#   5. the layout at 120 and 144 dpi; screenshots window-wine-DPI-start.png;
#   6. 192 dpi, every rectangle and font twice the designed one, closed through the close box;
#      screenshots window-wine-scale2-*.png.
# Each run checks that normq.exe ends with status 0.
#
# Usage: window_under_wine.sh NORMQ.EXE WINDOW_DRIVER.EXE SCREENSHOT_DIRECTORY
set -euo pipefail

[ $# -eq 3 ] || {
    echo "usage: window_under_wine.sh NORMQ.EXE WINDOW_DRIVER.EXE SCREENSHOT_DIRECTORY" >&2
    exit 2
}
normq=$(realpath "$1")
driver=$(realpath "$2")
screenshots=$(realpath -m "$3")
mkdir -p "$screenshots"

fail() {
    echo "window_under_wine: $*" >&2
    exit 1
}

work=$(mktemp -d /tmp/normq-window-wine.XXXXXX)
xvfb_pid=
cleanup() {
    if [ -d "$work/prefix" ]; then
        WINEPREFIX=$work/prefix wineserver --kill 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# -displayfd picks a free display and writes its number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
    grep -q '[0-9]' "$work/display" && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.2
done
DISPLAY=":$(tr -dc 0-9 <"$work/display")"
export DISPLAY

export WINEPREFIX=$work/prefix WINEDEBUG=-all
# Wine's own programs ask for no desktop integration from this prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
echo "setting up a Wine prefix (about half a minute)"
wineboot --init >/dev/null 2>&1
registry() { wine reg add "$@" /f >/dev/null 2>&1 || fail "wine reg add $*"; }
# Wine reports Windows 7 unless told otherwise; per-monitor DPI needs 10.
registry 'HKCU\Software\Wine' /v Version /d win10
# Marlett draws the caption buttons; Debian's Wine ships it but does not find it by itself.
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# One virtual desktop over the whole screen, in which Wine draws the frames as Windows does.
registry 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
registry 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1600x1000
wineserver --wait

# run NAME LOCALE SCREENSHOT_PREFIX DRIVER_ARGUMENTS...: normq.exe with LC_ALL=LOCALE (Wine's
# user locale), and the driver beside it. SCREENSHOT_PREFIX empty: the driver's screenshot
# requests are only answered.
run() {
    local name=$1 locale=$2 shots=$3
    shift 3
    echo "== $name"
    LC_ALL=$locale wine "$normq" &
    local normq_pid=$!
    # The driver in the same locale: Wine writes the locale of each program it starts into the
    # prefix's registry, from which the other reads its decimal separator.
    coproc DRIVER { LC_ALL=$locale wine "$driver" "$@"; }
    # shellcheck disable=SC2153 # coproc sets DRIVER_PID
    local driver_pid=$DRIVER_PID driver_out=${DRIVER[0]} driver_in=${DRIVER[1]} line
    while IFS= read -r line <&"$driver_out"; do
        case $line in
        "screenshot "*)
            if [ -n "$shots" ]; then
                local which=${line#screenshot }
                local file=$screenshots/$shots-$which.png
                [ "$which" = result ] && file=$screenshots/$shots.png
                import -window root "$file" || fail "no screenshot $file"
                echo "screenshot: $file"
            fi
            echo >&"$driver_in"
            ;;
        *) echo "$line" ;;
        esac
    done
    local driver_status=0
    wait "$driver_pid" || driver_status=$?
    # The window has closed; the program must end by itself, with status 0.
    local status=
    for _ in $(seq 150); do
        if ! kill -0 "$normq_pid" 2>/dev/null; then
            status=0
            wait "$normq_pid" || status=$?
            break
        fi
        sleep 0.2
    done
    if [ -z "$status" ]; then
        kill "$normq_pid" 2>/dev/null || true
        fail "$name: normq.exe did not end after its window closed"
    fi
    [ "$driver_status" -eq 0 ] || fail "$name: the driver found faults (status $driver_status)"
    [ "$status" -eq 0 ] || fail "$name: normq.exe ended with status $status"
    echo "normq.exe ended with status 0"
}

# The screen's DPI and the font replacements are read when the prefix's programs start: a new
# wineserver after each change.
set_dpi() {
    wineserver --kill 2>/dev/null || true  # none may be running
    registry 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1"
    wineserver --wait
}

# The face that stands in for 「ＭＳ Ｐゴシック」 here: the first proportional Japanese face of the
# window's list that this system has (Debian's fonts-ipafont-gothic).
stock_face=IPAPGothic
fc-list "$stock_face" | grep -q . || fail "no $stock_face installed (fonts-ipafont-gothic)"
for dpi in 96 120 144 192; do
    set_dpi "$dpi"
    run "stock prefix, $dpi dpi" C.UTF-8 "window-wine-stock-$dpi" --dpi "$dpi" \
        --face "$stock_face" --layout-only
done

# The window's face, which a Japanese Windows has, and the face of the captions and the message
# box, drawn in IPAPGothic, as a Japanese Windows draws its own in a Japanese face.
wineserver --kill 2>/dev/null || true
registry 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /d IPAPGothic
registry 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d IPAPGothic
set_dpi 96
run "point separator, 96 dpi, 「閉じる」" C.UTF-8 window-wine --close button
run "point separator, 96 dpi, close box" C.UTF-8 "" --close box
run "comma separator (de_DE), 96 dpi" de_DE.UTF-8 "" --separator , --close button
for dpi in 120 144; do
    set_dpi "$dpi"
    run "point separator, $dpi dpi" C.UTF-8 "window-wine-$dpi" --dpi "$dpi" --layout-only
done
set_dpi 192
run "point separator, 192 dpi, close box" C.UTF-8 window-wine-scale2 --dpi 192 --close box
echo "window_under_wine: all runs passed"
