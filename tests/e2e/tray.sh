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

# Double-clicks on the icon, button $1, until the window shows.
double_click_icon() {
    icon=$(docked_icon)
    client_geometry "$icon"
    # --sync would wait for a motion that never comes when the pointer is there already.
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
    sleep 0.3
    xdotool click --repeat 2 --delay 80 "$1"
}
for button in 3 2; do
    xdotool windowminimize "$win"
    wait_for hidden_unlisted || fail "minimised again, the window stayed"
    double_click_icon "$button"
    wait_for shown || fail "a double-click with button $button did not bring the window back"
done

# Started again (the keyboard's way back from the notification area), the program brings the
# running window back in front, the focus where it was, and the second start ends by itself.
start_again() {
    (cd "$work" && exec "$bin/ravikpro") >"$work.again.log" 2>&1 &
    again=$!
    for _ in $(seq 150); do kill -0 "$again" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$again" 2>/dev/null && fail "the second start did not end"
    wait "$again" || fail "the second start ended with status $?"
}
xdotool windowactivate --sync "$win"
click_page "$win" 210 186 # the second telephone box
xdotool windowminimize "$win"
wait_for hidden_unlisted || fail "minimised again, the window stayed"
start_again
wait_for shown || fail "starting the program again did not bring the window back"
wait_for listed "$win" || fail "the task-bar button did not come back after a second start"
[ "$(xdotool getactivewindow)" = "$win" ] || fail "a second start did not bring the window in front"
[ "$(copy_focused)" = "12" ] || fail "after a second start the focus is not in the telephone box"
[ "$(xdotool search --onlyvisible --name '^RavikPro 1\.1$' | wc -l)" = 1 ] ||
    fail "a second start opened a second window"
# Shown already: the second start changes nothing and ends.
start_again
[ "$(xdotool getactivewindow)" = "$win" ] || fail "a second start did not bring the window in front"

# With the viewer and the settings window open, minimising takes them along; they come back
# with the main window, the settings window still modal over it.
xdotool windowactivate --sync "$win"
xdotool key ctrl+r
sleep 0.5
xdotool key Down Down Return               # from the first item, selected: Göster
viewer=$(wait_window Resim)
xdotool windowactivate --sync "$win"
xdotool key F4
settings=$(wait_window Ayarlar)
xdotool windowminimize "$win"
wait_for hidden_unlisted || fail "with the settings window open, the main window stayed"
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
wait_for gone Ayarlar || fail "the settings window stayed on the screen"
wait_for gone Resim || fail "the viewer stayed on the screen"
double_click_icon 3
wait_for shown || fail "with the settings window open, a double-click did not bring the program back"
wait_for listed "$win" || fail "the task-bar button did not come back"
settings_active() { [ "$(xdotool getactivewindow)" = "$(xdotool search --onlyvisible --name '^Ayarlar$' | head -1)" ]; }
wait_for settings_active || fail "the settings window did not come back in front"
xdotool search --onlyvisible --name '^Resim$' >/dev/null 2>&1 || fail "the viewer did not come back"
settings=$(wait_window Ayarlar)
wmctrl -i -c "$settings"
wait_for gone Ayarlar || fail "the settings window did not close"
wmctrl -c Resim

wmctrl -i -c "$win"
wait_exit
sleep 0.3
[ -z "$(docked_icon)" ] || fail "the icon stayed after the program ended"
echo "ok"
