# Two copies of the program on one folder: a save never replaces what the other stored after this
# copy read the customer; each copy sees the other's additions and deletions when used again; a
# customer the other deleted never traps the keyboard; SIGTERM stores what is being typed.
. "$E2E_LIB" "$1"
shop_tables
start_two_copies
trap 'kill $a_pid $b_pid 2>/dev/null || true; cleanup' EXIT
address() { sql Veri.db "SELECT Adres FROM Veri WHERE Isim = 'Eski1';"; }
interleaved_edits address

# A customer added in A shows in B's list when B is used again.
added_shows_in_b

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
