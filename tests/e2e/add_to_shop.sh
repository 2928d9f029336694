# "Yeni Ekle", then a click into any kind of box, then typing: a new customer is stored, and the
# customers the shop already had stay as they were.
. "$E2E_LIB" "$1"
shop_tables
before=$(shop_rows)
open_main_window

# Adds a customer through the box at page position ($1, $2), typing $3.
add_through() {
    click_in "$win" 48 20                  # Yeni Ekle
    click_page "$win" "$1" "$2"
    xdotool type --delay 30 "$3"
    click_in "$win" 453 20                 # Kaydet
}
add_through 66 34 "Kerem"                  # the name
add_through 66 100 "Moda Cad"              # the first address, a memo
add_through 66 186 "0533 999 88 77"        # the first telephone

# The calendar button: an empty birthday is reported ("not a valid date") before it opens.
click_in "$win" 48 20
click_page "$win" 449 186
box=$(wait_window RavikPro)
xdotool windowactivate --sync "$box" key Return
sleep 0.5
xdotool key Right Return                   # the day after the one shown
sleep 0.3
click_in "$win" 453 20

click_in "$win" 511 63                     # a box on another page: the fee
click_in "$win" 48 20
click_page "$win" 420 33
xdotool type --delay 30 "75"
click_in "$win" 453 20
wmctrl -c "RavikPro 1.1"
wait_exit

[ "$(shop_rows)" = "$before" ] || fail "a customer the shop had was changed: $(shop_rows)"
added=$(sql Veri.db "SELECT Id, Isim, Adres, Tel1, DogumGunu IS NOT NULL, Ucret FROM Veri
                     WHERE Id > 4 ORDER BY Id;" | paste -sd/)
[ "$added" = "5|Kerem|||0|/6||Moda Cad||0|/7|||0533 999 88 77|0|/8||||1|/9||||0|75.0" ] ||
    fail "stored: $added"
echo "PASS add_to_shop"
