# Another program drops the list's index, or holds the table file for a while, as the program
# runs on a shop's table: the list never empties or turns typing into a new customer, and a look
# for changes that fails is said once, not again at every activation, then catches up.
. "$E2E_LIB" "$1"
shop_tables
open_main_window
customers() { sql Veri.db "SELECT group_concat(Isim, ',') FROM (SELECT Isim FROM Veri ORDER BY Id);"; }

# The index dropped and a customer added: the next look (a key in the list) takes it in.
sql Veri.db "DROP INDEX Veri_list; INSERT INTO Veri (Isim) VALUES ('Kerem');"
select_row "$win" 4
click_page "$win" 66 34
[ "$(copy_focused)" = "Kerem" ] || fail "the list did not take in Kerem after the index went"
xdotool key End
xdotool type --delay 30 " Bey"
click_in "$win" 453 20                                 # Kaydet
no_error_box "saving after the index went"
[ "$(customers)" = "Ayşe Yılmaz,Eski1,Mehmet Öz,Yeni2,Kerem Bey" ] ||
    fail "the typing did not go to Kerem: $(customers)"

# Another program holds the file for a while, having added a customer: coming back to the
# window says so once; closing that box and coming back again bring no more boxes while it
# holds on; then the list takes the customer in.
(
    echo "BEGIN EXCLUSIVE;"
    echo "INSERT INTO Veri (Isim) VALUES ('Kilit');"
    sleep 20
    echo "COMMIT;"
) | sqlite3 "$work/Veri.db" &
holder=$!
sleep 1
xmessage -title Baska "başka bir program" &
other_pid=$!
trap 'kill $other_pid 2>/dev/null || true; cleanup' EXIT
other=$(wait_window Baska)
# To another program's window and back, as the user does.
back_to_window() {
    xdotool windowactivate --sync "$other"
    sleep 0.3
    xdotool windowactivate --sync "$win"
}
back_to_window
box=$(wait_window RavikPro)
xdotool windowactivate --sync "$box" key Return
wait_gone RavikPro "the box stayed open"
for _ in 1 2; do
    sleep 5
    xdotool search --onlyvisible --name '^RavikPro$' >/dev/null 2>&1 &&
        fail "the same failure came up again"
    back_to_window
done
wait "$holder"
select_row "$win" 5
click_page "$win" 66 34
[ "$(copy_focused)" = "Kilit" ] || fail "the list did not catch up once the file was free"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS table_held"
