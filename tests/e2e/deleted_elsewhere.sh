# Two copies on a shop's table: A deletes the customer B shows. B's click on "Sil" (the click
# that also brings B forward) and F8 are refused aloud; typing into B's card and "Kaydet" store
# nothing; the customer now at that place is never deleted or written. B then moves on.
. "$E2E_LIB" "$1"
shop_tables
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu, Ucret) VALUES
    ('İsmail Şahin', '0533 222 11 00', '31.12.1970', 400),
    ('Zeynep Kaya', '0542 333 44 55', '01.01.2000', NULL),
    ('Ömer Çelik', NULL, NULL, 75);"
start_two_copies
trap 'kill $a_pid $b_pid 2>/dev/null || true; cleanup' EXIT
rows() { sql Veri.db "SELECT Isim || '=' || ifnull(Adres, '') FROM Veri ORDER BY Id;"; }
before=$(rows)

select_row "$a" 4
select_row "$b" 4
click_page "$b" 66 34
[ "$(copy_focused)" = "İsmail Şahin" ] || fail "B does not show İsmail Şahin"
click_in "$a" 129 20                                   # Sil in A
question=$(wait_window Mesaj)
xdotool windowactivate --sync "$question" key Return
wait_gone Mesaj "A's question stayed open"
[ "$(sql Veri.db "SELECT count(*) FROM Veri WHERE Isim = 'İsmail Şahin';")" = 0 ] ||
    fail "A did not delete İsmail Şahin"
expected=$(grep -v '^İsmail Şahin=' <<<"$before")

# B: the click on Sil brings B forward and is refused, naming the customer; nothing is asked.
refused() {
    refused_aloud "$1"
    [ "$(rows)" = "$expected" ] || fail "$1 changed the table: $(rows)"
}
click_in "$b" 129 20
refused "Sil in B"
xdotool windowactivate --sync "$b" key F8
refused "F8 in B"

# Typing into the card and Kaydet: nothing stored anywhere, no box.
click_page "$b" 66 100
xdotool type --delay 30 "Kat 2 Daire 5"
click_in "$b" 453 20
no_error_box "typing into a deleted customer's card"
[ "$(rows)" = "$expected" ] || fail "the typing was stored: $(rows)"

# Moving on in the list: the next customer, who takes typing as usual.
click_in "$b" 60 76
xdotool key ctrl+Home Down Down Down Down
sleep 0.3
click_page "$b" 66 34
[ "$(copy_focused)" = "Zeynep Kaya" ] || fail "B's next customer is not Zeynep Kaya"
click_page "$b" 66 100
xdotool type --delay 30 "Moda"
click_in "$b" 453 20
no_error_box "saving the next customer"
[ "$(sql Veri.db "SELECT Adres FROM Veri WHERE Isim = 'Zeynep Kaya';")" = "Moda" ] ||
    fail "the next customer's address: $(rows)"
wmctrl -i -c "$a"
wmctrl -i -c "$b"
app_pid=$a_pid
wait_exit
echo "PASS deleted_elsewhere"
