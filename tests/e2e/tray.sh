#!/usr/bin/env bash
# The program's icon in a real notification area (trayer): without an area a minimised window
# keeps its task-bar button; the icon joins an area that appears later; then minimising leaves
# only the icon, single clicks on it do nothing, and a double-click brings the window back in
# its place and size, in front, with the focus where it was. The icon leaves at exit.
. "$E2E_LIB" "$1"

tray_pid=""
stop_tray() { [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null || true; }
trap 'stop_tray; cleanup' EXIT

# Whether the window manager lists window $1 (a task-bar button stands for each listed window).
listed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")\b"; }
# The window of the program's icon docked in the area, if any.
docked_icon() {
    local panel
    panel=$(xdotool search --name '^panel$' 2>/dev/null | head -1 || true)
    [ -n "$panel" ] && xwininfo -tree -id "$panel" | awk '/"ravikpro"/ {print $1; exit}'
    return 0
}
shown() { xdotool search --onlyvisible --name '^RavikPro 1\.1$' >/dev/null 2>&1; }
# Waits up to 10 s for command $@ to succeed.
wait_for() {
    for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
    return 1
}
hidden_unlisted() { ! shown && ! listed "$win"; }
iconic_listed() { listed "$win" && xprop -id "$win" WM_STATE | grep -q Iconic; }
has_icon() { [ -n "$(docked_icon)" ]; }

new_tables
start_app
win=$(wait_window "RavikPro 1.1")

# No notification area: minimised, the window keeps its task-bar button.
xdotool windowminimize "$win"
wait_for iconic_listed || fail "without a notification area the minimised window left the task bar"
sleep 0.5
iconic_listed || fail "the minimised window went away later"
xdotool windowactivate --sync "$win"
wait_for shown || fail "the task-bar button did not bring the window back"

# An area appears: the icon joins it.
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >/dev/null 2>&1 &
tray_pid=$!
wait_for has_icon || fail "the icon did not join the notification area"

xdotool windowsize --sync "$win" 720 520
xdotool windowmove --sync "$win" 100 80
sleep 0.5
client_geometry "$win"
before="$X $Y $WIDTH $HEIGHT"
click_page "$win" 210 186 # the second telephone box
xdotool windowactivate --sync "$win"
xdotool key 1 2
sleep 0.3

xdotool windowminimize "$win"
wait_for hidden_unlisted || fail "minimised, the window or its task-bar button stayed"

icon=$(docked_icon)
client_geometry "$icon"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
xdotool mousemove --sync "$cx" "$cy"
for button in 1 3 2; do
    xdotool click "$button"
    sleep 1
    hidden_unlisted || fail "a single click with button $button on the icon brought the window back"
done
xdotool click --repeat 2 --delay 80 1
wait_for shown || fail "a double-click on the icon did not bring the window back"
listed "$win" || fail "the task-bar button did not come back"
sleep 0.5
client_geometry "$win"
[ "$X $Y $WIDTH $HEIGHT" = "$before" ] ||
    fail "the window came back at $X $Y $WIDTH $HEIGHT instead of $before"
[ "$(xdotool getactivewindow)" = "$win" ] || fail "the window did not come to the front"
xdotool windowactivate --sync "$win"
[ "$(copy_focused)" = "12" ] || fail "the focus did not return to the telephone box"

wmctrl -i -c "$win"
wait_exit
sleep 0.3
[ -z "$(docked_icon)" ] || fail "the icon stayed after the program ended"
echo "ok"
