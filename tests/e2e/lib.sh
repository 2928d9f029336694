# Shared steps of the end-to-end tests. Sourced with the build's bin folder as $1; runs inside
# xvfb-run, so DISPLAY is set.
set -euo pipefail
bin=$1
work=$(mktemp -d)
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    rm -rf "$work" "$work.log"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    # What the program said, sanitizer reports included.
    [ -s "$work.log" ] && tail -n 40 "$work.log" >&2
    exit 1
}

openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 150); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"

# Starts the program in $work, with the command-line arguments given (it takes none).
start_app() {
    (cd "$work" && exec "$bin/ravikpro" "$@") >"$work.log" 2>&1 &
    app_pid=$!
}

# Waits for a window whose title is exactly $1 and prints its id.
wait_window() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled '$1'"
}

# Waits for the program to end and checks its exit code is 0.
wait_exit() {
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
    local rc=0
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

new_tables() { "$bin/ravikpro-tables" init "$work" >/dev/null 2>&1; }

sql() { sqlite3 "$work/$1" "$2"; }

# Sets X, Y, WIDTH, HEIGHT to window $1's client area on the screen.
client_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
    WIDTH=$(awk '/Width:/{print $2}' <<<"$info")
    HEIGHT=$(awk '/Height:/{print $2}' <<<"$info")
}

# Clicks at (x, y) of window $1's client area, in layout pixels.
click_in() {
    client_geometry "$1"
    local x=$(($X + $2)) y=$(($Y + $3))
    # --sync waits for a motion, which never comes when the pointer is there already.
    eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=' | sed 's/^/mouse_/')"
    if [ "$mouse_X" = "$x" ] && [ "$mouse_Y" = "$y" ]; then
        xdotool click 1
    else
        xdotool mousemove --sync "$x" "$y" click 1
    fi
    sleep 0.4
}

# The main window's places, from its layout: the tab pages start below the tab row.
page_x=172
page_y=77
click_page() { click_in "$1" $((page_x + $2)) $((page_y + $3)); }

# The text of the focused box, through the clipboard.
copy_focused() {
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard
}

# Fails unless window $1 asks the window manager for a close box only: its Motif hints name no
# minimise or maximise function or button, and the manager offers no maximising.
asks_close_box_only() {
    local hints functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //')
    IFS=', ' read -r _ functions decorations _ <<<"$hints"
    [ -n "$functions" ] && [ $((functions)) -ne 0 ] && [ $((functions & 0x18)) -eq 0 ] &&
        [ $((decorations & 0x60)) -eq 0 ] || fail "window $1 asks for more than a close box: $hints"
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "window $1 can be maximised"
    return 0
}
