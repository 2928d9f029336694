# Two copies of the program on one folder: a save never replaces what the other stored after this
# copy read the customer; each copy sees the other's additions and deletions when used again; a
# customer the other deleted never traps the keyboard; SIGTERM stores what is being typed.
. "$E2E_LIB" "$1"
shop_tables
start_app
a=$(wait_window "RavikPro 1.1")
a_pid=$app_pid
start_app
b_pid=$app_pid
b=""
for _ in $(seq 100); do
    b=$(xdotool search --onlyvisible --name '^RavikPro 1\.1$' | grep -v "^$a\$" | head -1 || true)
    [ -n "$b" ] && break
    sleep 0.1
done
[ -n "$b" ] || fail "the second copy shows no window"
trap 'kill $a_pid $b_pid 2>/dev/null || true; cleanup' EXIT
# Side by side, so that each click lands in the copy it is meant for.
xdotool windowmove --sync "$a" 0 0
xdotool windowmove --sync "$b" 600 520
sleep 0.5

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
no_error_box() {
    sleep 1
    if xdotool search --onlyvisible --name '^RavikPro$' >/dev/null 2>&1; then
        fail "an error box came up: $1"
    fi
}
address() { sql Veri.db "SELECT Adres FROM Veri WHERE Isim = 'Eski1';"; }

# Interleaved edits of one customer: the later save is refused aloud, the first one's text kept.
select_row "$a" 1
select_row "$b" 1
append_address "$a" " Aisi"
append_address "$b" " Bisi"
click_in "$a" 453 20                                   # Kaydet in A
click_in "$b" 453 20                                   # Kaydet in B
box=$(wait_window RavikPro)
xdotool windowactivate --sync "$box" key Return
sleep 0.5
[ "$(address)" = "ilk Aisi" ] || fail "after the refused save: $(address)"
click_in "$b" 513 20                                   # Vazgeç in B: A's text shows
append_address "$b" " Bisi"
click_in "$b" 453 20
no_error_box "saving after Vazgeç"
[ "$(address)" = "ilk Aisi Bisi" ] || fail "after the second save: $(address)"

# A customer added in A shows in B's list when B is used again.
click_in "$a" 48 20                                    # Yeni Ekle
click_page "$a" 66 34
xdotool type --delay 30 "Kerem"
click_in "$a" 453 20
select_row "$b" 4
click_page "$b" 66 34
[ "$(copy_focused)" = "Kerem" ] || fail "B does not show the customer A added"

# A deletes "Mehmet Öz" (row 2); B walks over its place with the arrow keys: no box.
select_row "$a" 2
click_in "$a" 129 20                                   # Sil
question=$(wait_window Mesaj)
xdotool windowactivate --sync "$question" key Return
sleep 0.5
select_row "$b" 3
xdotool key Up Up Down
no_error_box "walking over a customer another copy deleted"

# Deleted behind B's back while B has the focus (no activation): the keys still get through.
# (A Down on the last row would start a new customer, as the list does everywhere.)
xdotool windowactivate --sync "$b"
sql Veri.db "DELETE FROM Veri WHERE Isim = 'Yeni2';"
xdotool key ctrl+End Up Down
no_error_box "walking over a customer deleted without a word"
click_page "$b" 66 34
name=$(copy_focused)
[ "$name" = "Kerem" ] || fail "B's last customer is '$name'"
[ "$(sql Veri.db 'SELECT count(*) FROM Veri;')" = 3 ] || fail "rows: $(sql Veri.db 'SELECT Isim FROM Veri;')"

# SIGTERM while a customer is being typed in B: what was typed is stored.
select_row "$b" 0
click_page "$b" 66 34
xdotool key End
xdotool type --delay 30 " Hanim"
kill -TERM "$b_pid"
for _ in $(seq 100); do kill -0 "$b_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$b_pid" 2>/dev/null && fail "B did not end on SIGTERM"
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz Hanim" ] ||
    fail "SIGTERM lost the typing: $(sql Veri.db 'SELECT Isim FROM Veri WHERE Id = 1;')"
wmctrl -i -c "$a"
app_pid=$a_pid
wait_exit
echo "PASS two_copies"
