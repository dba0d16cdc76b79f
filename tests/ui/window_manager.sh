#!/usr/bin/env bash
# End to end under a real window manager (openbox unless told otherwise) on a private Xvfb: the
# frame's outer edge where the window's layout puts it, the title, the keyboard focus in the
# entry at start (typed into without a click), a result after a click on "計　算", the message box
# modal over the window, and the close box, through the window manager, ending the program with
# status 0.
# Screenshots of the whole screen: NAME-start.png, NAME.png and NAME-message.png.
#
# Usage: window_manager.sh NORMQ SCREENSHOT.png [WINDOW_MANAGER [ARGUMENT...]]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

if [ "${1:-}" != --in-session ]; then
    [ $# -ge 2 ] || fail "usage: window_manager.sh NORMQ SCREENSHOT.png [WINDOW_MANAGER...]"
    normq=$(realpath "$1")
    screenshot=$(realpath -m "$2")
    shift 2
    [ $# -gt 0 ] || set -- openbox --sm-disable
    rerun_in_x_session "$0" "$normq" "$screenshot" "$@"
fi

# Inner part: the window manager and the program on that display, in a D-Bus session of their own.
normq=$2
screenshot=$3
shift 3
shot() { import -window root "${screenshot%.png}$1.png" || fail "no screenshot $1"; }

wm_pid=
normq_pid=
cleanup_programs() {
    for pid in $normq_pid $wm_pid; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup_programs EXIT

# The window manager's own settings and caches stay in this session's private directory.
XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/config" XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache" \
    "$@" >"$XDG_RUNTIME_DIR/wm.log" 2>&1 &
wm_pid=$!
wait_for "the window manager $1" wmctrl -m
wm_name=$(wmctrl -m | sed -n 's/^Name: //p')
echo "window manager: $wm_name"

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$normq" &
normq_pid=$!

wait_for "the window Form1" xdotool search --onlyvisible --name '^Form1$'
win=$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')

# "X Y WIDTH HEIGHT" of a window's outer edge, its X border included.
outer_rectangle() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /Width/ { w = $2 } /Height/ { h = $2 } /Border width/ { b = $2 }
        END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}
# The frame: the client's ancestor that is a child of the root.
frame_of() {
    local window=$1 parent
    while parent=$(xwininfo -tree -id "$window" |
        sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
        [ "$((parent))" -ne "$((root))" ]; do
        window=$parent
    done
    echo "$window"
}

# The frame as drawn: the client area grown by the extents that the window manager declares.
drawn_frame() {
    local left right top bottom x y w h
    IFS=', ' read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p') || return 1
    read -r x y w h <<<"$(outer_rectangle "$win")"
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# The window manager frames the window after it is mapped, and the program then fits its client
# area inside the layout's outer size: wait for both.
expected="192 107 529 311"
deadline=$((SECONDS + timeout_s))
until frame=$(frame_of "$win") && [ "$((frame))" -ne "$win" ] &&
    [ "$(drawn_frame)" = "$expected" ]; do
    ((SECONDS < deadline)) || fail "the frame (x y w h) is $(drawn_frame)," \
        "its window $(outer_rectangle "$(frame_of "$win")")"
    sleep 0.2
done
read -r fx fy fw fh <<<"$(outer_rectangle "$frame")"
read -r cx cy cw ch <<<"$(outer_rectangle "$win")"
((cx >= fx && cy >= fy && cx + cw <= fx + fw && cy + ch <= fy + fh)) ||
    fail "the client area $cx $cy $cw $ch is not inside the frame $fx $fy $fw $fh"
as_text() { awk '{ print $3 "x" $4 " at " $1 "," $2 }'; }
echo "frame window: $(as_text <<<"$fx $fy $fw $fh"); drawn frame: $(drawn_frame | as_text);" \
    "client area: $(as_text <<<"$cx $cy $cw $ch")"
# Openbox's frame window is exactly the frame it draws. Others (metacity) give theirs invisible
# resize margins beyond the drawn edge, and only the drawn frame is held to the layout.
if [ "$wm_name" = Openbox ] && [ "$fx $fy $fw $fh" != "$expected" ]; then
    fail "openbox's frame window is $(as_text <<<"$fx $fy $fw $fh")"
fi

for property in WM_NAME _NET_WM_NAME; do
    title=$(xprop -id "$win" "$property")
    [ "${title#*= }" = '"Form1"' ] || fail "title is $title"
done

# Focus: the window manager activates the new window, and the entry has the focus inside it, so
# keys typed with no click land in the entry.
active_window() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
is_active() { [ "$(($(active_window)))" -eq "$(($1))" ]; }
wait_for "Form1 to be the active window" is_active "$win"
shot -start
xdotool type --delay 40 '0.975'
click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
click_at 141 204  # "計　算"
expect_result "     z = 1.95996398"
shot ""

# A refused text: the message box is a modal dialog of Form1, above it and active, and Form1 takes
# no click while it is open.
click_at 220 133  # into the entry
xdotool key ctrl+a
xdotool type --delay 40 'x'
click_at 141 204
message_box() { xdotool search --onlyvisible --name '^normq$' | head -n 1 | grep .; }
wait_for "the message box" message_box
box=$(message_box)
[ "$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*# //p')" = "$(printf '0x%x' "$win")" ] ||
    fail "the message box is not transient for Form1: $(xprop -id "$box" WM_TRANSIENT_FOR)"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL ||
    fail "the message box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
wait_for "the message box to be the active window" is_active "$box"
# _NET_CLIENT_LIST_STACKING lists the managed windows from bottom to top.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
box_place=-1
win_place=-1
place=0
for id in $stacking; do
    (((id) == box)) && box_place=$place
    (((id) == win)) && win_place=$place
    place=$((place + 1))
done
((box_place > win_place && win_place >= 0)) ||
    fail "the message box is not above Form1 (stacking: $stacking)"
shot -message
click_at 357 204  # "閉じる" on Form1: blocked while the message box is open
xdotool key Return  # OK, which has the focus in the active message box
wait_for "the message box to close" bash -c "! xdotool search --onlyvisible --name '^normq\$'"
kill -0 "$normq_pid" 2>/dev/null && xdotool search --onlyvisible --name '^Form1$' >/dev/null ||
    fail "Form1 took the click on 閉じる while its message box was open"
echo "message box: modal for Form1, above it, active; Form1 took no click"

# The close box, through the window manager.
wmctrl -i -c "$win"
expect_exit_zero "the close box"
