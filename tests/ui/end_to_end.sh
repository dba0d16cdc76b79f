#!/usr/bin/env bash
# End to end on a real X server with no window manager: start normq, check where its window is
# and what it is called, take a screenshot (NAME-start.png), type p and click "計　算", read the
# result back over AT-SPI, take a second screenshot, paste a copied cell from the clipboard and
# from the primary selection, click "閉じる" and check that the program ends with status 0.
#
# Usage: end_to_end.sh NORMQ SCREENSHOT.png [SCALE]
#   SCALE is QT_SCALE_FACTOR (1 by default); every expected position and size is scaled by it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

if [ "${1:-}" != --in-session ]; then
    [ $# -ge 2 ] || fail "usage: end_to_end.sh NORMQ SCREENSHOT.png [SCALE]"
    rerun_in_x_session "$0" "$(realpath "$1")" "$(realpath -m "$2")" "${3:-1}"
fi

# Inner part: the program on that display, in a D-Bus session of its own.
normq=$2
screenshot=$3
scale=$4
px() { echo $(($1 * scale)); }

normq_pid=
cleanup_program() {
    if [ -n "$normq_pid" ] && kill -0 "$normq_pid" 2>/dev/null; then
        kill "$normq_pid" 2>/dev/null || true
    fi
}
trap cleanup_program EXIT

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 \
    "$normq" &
normq_pid=$!

wait_for "the window Form1" xdotool search --onlyvisible --name '^Form1$'
win=$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)

# With no window manager there is no frame: the client area is the whole 529 x 311 at (192, 107).
info=$(xwininfo -id "$win")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[ "$(field 'Absolute upper-left X')" = "$(px 192)" ] || fail "left is $(field 'Absolute upper-left X')"
[ "$(field 'Absolute upper-left Y')" = "$(px 107)" ] || fail "top is $(field 'Absolute upper-left Y')"
[ "$(field Width)" = "$(px 529)" ] || fail "width is $(field Width)"
[ "$(field Height)" = "$(px 311)" ] || fail "height is $(field Height)"
for property in WM_NAME _NET_WM_NAME; do
    title=$(xprop -id "$win" "$property")
    [ "${title#*= }" = '"Form1"' ] || fail "title is $title"
done

# Positions in the window, from the layout, scaled; xdotool moves relative to the window.
click_at() {
    xdotool mousemove --window "$win" "$(px "$1")" "$(px "$2")" click 1
}
import -window "$win" "${screenshot%.png}-start.png" || fail "no screenshot at start"
click_at 220 133  # into the entry (it has the focus already; the click makes sure)
xdotool type --delay 40 '0.975'
click_at 141 204  # "計　算"

expect_result "     z = 1.95996398"

import -window "$win" "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"

# A spreadsheet cell copied to the clipboard ends in a line break; pasted with Ctrl+V, and the X
# primary selection with the middle button, the entry takes the text before it. xclip serves each
# selection from the background until the X server ends.
clear_entry() {
    click_at 220 133
    xdotool key ctrl+a BackSpace
}
clear_entry
printf '0.025\r\n' | xclip -selection clipboard 2>/dev/null
xdotool key ctrl+v
click_at 141 204
expect_result "     z = -1.95996398"
clear_entry
printf '0.5000001\n' | xclip -selection primary 2>/dev/null
xdotool mousemove --window "$win" "$(px 220)" "$(px 133)" click 2
click_at 141 204
expect_result "     z = 2.50662827E-7"

click_at 357 204  # "閉じる"
expect_exit_zero "閉じる"
