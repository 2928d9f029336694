# Shared steps of the end-to-end tests. Sourced with the build's bin folder as $1; runs inside
# display.sh, so DISPLAY is set.
set -euo pipefail
bin=$1
work=$(mktemp -d)
app_pid=""
# The program's remembered settings (the coming birthdays' days) belong to this test alone.
export XDG_CONFIG_HOME=$work/config
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    rm -rf "$work" "$work.log" "$work.wm"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${E2E_SHOT:-}" ] && import -window root "$E2E_SHOT"
    # What the program said, sanitizer reports included.
    [ -s "$work.log" ] && tail -n 40 "$work.log" >&2
    exit 1
}

# A loaded machine may take a while to start it, and a window manager that quit at its start
# (a display not ready for it yet) is started again; what it said is told on failure.
start_wm() {
    openbox >"$work.wm" 2>&1 &
    wm_pid=$!
}
start_wm
for _ in $(seq 600); do
    wmctrl -m >/dev/null 2>&1 && break
    kill -0 "$wm_pid" 2>/dev/null || start_wm
    sleep 0.1
done
if ! wmctrl -m >/dev/null 2>&1; then
    cat "$work.wm" >&2
    fail "the window manager did not start"
fi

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

# Starts the program and sets `win` to its main window, activated.
open_main_window() {
    start_app
    win=$(wait_window "RavikPro 1.1")
    sleep 0.5
    xdotool windowactivate --sync "$win"
}

# Opens a list of customers with key $1 (its window titled $2), takes its second row with Down
# and Enter, and prints the name the main window then shows; fails when the list stays open.
second_from_list() {
    xdotool key "$1"
    local list
    list=$(wait_window "$2")
    sleep 0.5
    xdotool windowactivate --sync "$list"
    xdotool key Down Return
    wait_gone "$2" "Enter left the list open"
    click_page "$win" 66 34
    copy_focused
}

# Opens the picture menu from the main window's placeholder and picks item $1 (1-based) by
# keyboard. A click that lands on a face of the idle animation opens nothing: the user clicks
# again.
picture_menu_item() {
    local windows
    windows=$(xdotool search --onlyvisible --classname ravikpro | wc -l)
    for _ in $(seq 5); do
        click_page "$win" 420 80
        sleep 0.5
        [ "$(xdotool search --onlyvisible --classname ravikpro | wc -l)" -gt "$windows" ] && break
    done
    xdotool windowactivate --sync "$win"
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.5
}

# "Göster" from the menu a right-click on the shown picture opens: sets $viewer, and X, Y, WIDTH
# and HEIGHT to the viewer's client area.
open_viewer() {
    xdotool mousemove --sync 0 0
    client_geometry "$win"
    xdotool mousemove --sync $((X + page_x + 420)) $((Y + page_y + 80)) click 3
    sleep 0.5
    xdotool windowactivate --sync "$win"
    xdotool key Down Down Down Return
    viewer=$(wait_window Resim)
    sleep 0.8
    client_geometry "$viewer"
}

# Names file $1 in the picture dialog that "Resim Ekle" opened and confirms it.
choose_picture_file() {
    local dialog=""
    for _ in $(seq 50); do
        dialog=$(xdotool getactivewindow 2>/dev/null || true)
        [ -n "$dialog" ] && [ "$dialog" != "$win" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] && [ "$dialog" != "$win" ] || fail "no picture dialog"
    xdotool windowactivate --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 1
    [ "$(xdotool getactivewindow)" = "$win" ] || fail "the dialog did not close, or a box came"
}

# Waits until no window titled exactly $1 shows; fails with $2 when one still does.
wait_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "$2"
}

# Waits for the program to end, up to $1 seconds (10 when not given; $2 says after what), and
# checks its exit code is 0.
wait_exit() {
    for _ in $(seq $((${1:-10} * 10))); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "${2:-the program}: still running ${1:-10} s later"
    local rc=0
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

new_tables() { "$bin/ravikpro-tables" init "$work" >/dev/null 2>&1; }

# Writes a W x H 24-bit bitmap of one colour to FILE.
make_bmp() {
    local file=$1 w=$2 h=$3
    local row=$(((w * 3 + 3) / 4 * 4))
    local pixels=$((row * h))
    le32() {
        printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
            $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
    }
    {
        printf 'BM'; le32 $((54 + pixels)); le32 0; le32 54
        le32 40; le32 "$w"; le32 "$h"; printf '\x01\x00\x18\x00'; le32 0; le32 $pixels
        le32 2835; le32 2835; le32 0; le32 0
        head -c $pixels /dev/zero | tr '\0' '\200'
    } >"$file"
}

# Tables as a shop has them: several customers, one with a picture, one born on 29 February,
# one with an unreadable birthday; no reminders at start-up unless the test turns them on.
shop_tables() {
    new_tables
    make_bmp "$work/shop.bmp" 40 30
    sql Veri.db "INSERT INTO Veri (Isim, Adres, Tel1, Tel2, DogumGunu, Detay, Ucret, Alinan, Not1)
        VALUES ('Ayşe Yılmaz', 'Bağdat Cad. 12' || char(10) || 'Kadıköy', '0216 444 55 66',
                '0532 111 22 33', '12.03.1985', '01.02.2026 paça', 1234.5, 1000, 'düğün'),
               ('Eski1', 'ilk', '0212 000 00 01', NULL, '29.02.1984', NULL, 0, 0, NULL),
               ('Mehmet Öz', NULL, NULL, NULL, '3.1.', NULL, 50, 80, NULL),
               ('Yeni2', NULL, '0555 000 00 02', NULL, NULL, NULL, NULL, NULL, NULL);
        UPDATE Veri SET Resim = readfile('$work/shop.bmp') WHERE Isim = 'Ayşe Yılmaz';"
    sql Ayar.db "UPDATE Ayar SET Aktif = 0;"
}

# A throwaway PostgreSQL cluster in $pg_dir, on port $port (not started), run as the postgres
# user when we are root; pg_ctl drives it, pg_cleanup stops and removes it.
new_cluster() {
    pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
    pg_dir=$(mktemp -d /tmp/ravik-pg-XXXXXX)
    as_pg=()
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres "$pg_dir"
        as_pg=(runuser -u postgres --)
    fi
    port=$((20000 + RANDOM % 20000))
    "${as_pg[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U postgres --auth=trust -E UTF8 \
        --no-locale --no-sync >/dev/null || fail "initdb"
}
pg_ctl() { "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -w "$@" >/dev/null; }
pg_cleanup() {
    pg_ctl -m immediate stop 2>/dev/null || true
    rm -rf "$pg_dir"
}

# Every stored field of the customers the shop already had, to see that nothing touched them.
shop_rows() {
    sql Veri.db "SELECT Id, Isim, Adres, IsAdres, Tel1, Tel2, DogumGunu, IslemTarihi, Detay, Ucret,
                        Alinan, Not1, Not2, Not3, Not4, Not5, hex(sha3(Resim)), Bag1
                 FROM Veri WHERE Id <= 4 ORDER BY Id;"
}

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
    # Emptied first, so that a copy still on its way is waited for, not read stale; an empty box
    # leaves it empty.
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    xdotool key ctrl+a ctrl+c
    local text=""
    for _ in $(seq 20); do
        sleep 0.1
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$text" ] && break
    done
    printf '%s' "$text"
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

# Starts two copies of the program side by side, so that each click lands in the copy it is
# meant for: windows $a and $b, processes $a_pid and $b_pid.
start_two_copies() {
    start_app
    a=$(wait_window "RavikPro 1.1")
    a_pid=$app_pid
    # Another counter's copy: one counter's second start would bring the first forward.
    RAVIKPRO_KASA=ikinci-kasa start_app
    b_pid=$app_pid
    b=""
    for _ in $(seq 100); do
        b=$(xdotool search --onlyvisible --name '^RavikPro 1\.1$' | grep -v "^$a\$" | head -1 || true)
        [ -n "$b" ] && break
        sleep 0.1
    done
    [ -n "$b" ] || fail "the second copy shows no window"
    xdotool windowmove --sync "$a" 0 0
    xdotool windowmove --sync "$b" 600 520
    sleep 0.5
}

# Makes the customer in row $2 (from 0) current in window $1, with the keyboard in the list.
select_row() {
    click_in "$1" 60 76
    xdotool key ctrl+Home
    for _ in $(seq "$2"); do xdotool key Down; done
    sleep 0.3
}

# Types $2 at the end of the first address in window $1.
append_address() {
    click_page "$1" 66 100
    xdotool key ctrl+End
    xdotool type --delay 30 "$2"
}

# Waits for an error box (the launcher's or the program's), checks it says $1 (with exactly=1
# set: nothing more), closes it with Enter.
box_says() {
    local box said
    box=$(wait_window RavikPro)
    sleep 0.5
    xdotool windowactivate --sync "$box"
    client_geometry "$box"
    # Dragged over the whole text: it becomes the X primary selection.
    xdotool mousemove --sync $((X + 62)) $((Y + 14)) mousedown 1 \
        mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) \
        mousemove --sync $((X + WIDTH - 4)) $((Y + HEIGHT - 50)) mouseup 1
    sleep 0.3
    said=$(xclip -o -selection primary 2>/dev/null || true)
    case $said in
    *"$1"*) [ -z "${exactly:-}" ] || [ "$said" = "$1" ] || fail "the box says: $said" ;;
    *) fail "the box does not say '$1': $said" ;;
    esac
    xdotool windowactivate --sync "$box" key Return
}

no_error_box() {
    sleep 1
    if xdotool search --onlyvisible --name '^RavikPro$' >/dev/null 2>&1; then
        fail "an error box came up: $1"
    fi
}

# Interleaved edits of customer Eski1 in $a and $b: the later save is refused aloud and the first
# one's text kept; after Vazgeç the second copy's edit goes in. $1 prints the stored address.
interleaved_edits() {
    select_row "$a" 1
    select_row "$b" 1
    append_address "$a" " Aisi"
    append_address "$b" " Bisi"
    click_in "$a" 453 20                               # Kaydet in A
    click_in "$b" 453 20                               # Kaydet in B
    local box
    box=$(wait_window RavikPro)
    xdotool windowactivate --sync "$box" key Return
    sleep 0.5
    [ "$($1)" = "ilk Aisi" ] || fail "after the refused save: $($1)"
    click_in "$b" 513 20                               # Vazgeç in B: A's text shows
    append_address "$b" " Bisi"
    click_in "$b" 453 20
    no_error_box "saving after Vazgeç"
    [ "$($1)" = "ilk Aisi Bisi" ] || fail "after the second save: $($1)"
}

# Adds customer Kerem in $a and checks that $b's list shows it as its fifth row.
added_shows_in_b() {
    click_in "$a" 48 20                                # Yeni Ekle
    click_page "$a" 66 34
    xdotool type --delay 30 "Kerem"
    click_in "$a" 453 20
    select_row "$b" 4
    click_page "$b" 66 34
    [ "$(copy_focused)" = "Kerem" ] || fail "B does not show the customer A added"
}

# Fails unless an error box (not the question "Mesaj") comes up for what was just done, $1
# saying what; closes it with Enter.
refused_aloud() {
    local box
    box=$(wait_window RavikPro)
    xdotool search --onlyvisible --name '^Mesaj$' >/dev/null 2>&1 && fail "$1: the question was asked"
    xdotool windowactivate --sync "$box" key Return
    wait_gone RavikPro "$1: the box stayed open"
}

# Fails when the main window shows ($1 says when).
no_main_window() {
    xdotool search --onlyvisible --name '^RavikPro 1\.1$' >/dev/null 2>&1 && fail "$1: the main window showed"
    return 0
}
# The files of typing that could not be stored at an end, in the data folder.
recovery_files() { find "$work" -maxdepth 1 -name 'Kaydedilemeyen_*' | sort; }

# Types " Hanim" after the first customer's name in a started program.
type_into_first() {
    win=$(wait_window "RavikPro 1.1")
    sleep 0.5
    xdotool windowactivate --sync "$win"
    click_page "$win" 66 34
    xdotool key End
    xdotool type --delay 30 " Hanim"
}

# Keeps the shop's tables as they are now; fresh_shop puts them back.
keep_shop() { cp "$work/Veri.db" "$work/Veri.shop" && cp "$work/Ayar.db" "$work/Ayar.shop"; }
fresh_shop() { cp "$work/Veri.shop" "$work/Veri.db" && cp "$work/Ayar.shop" "$work/Ayar.db"; }
