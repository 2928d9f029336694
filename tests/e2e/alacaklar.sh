# F9 opens "Alacaklar" over a shop's table: the debt first, then the money held for a customer;
# Down and Enter make the second one the main window's current customer and close the list,
# and nothing stored changes.
. "$E2E_LIB" "$1"
shop_tables
before=$(shop_rows)
start_app
win=$(wait_window "RavikPro 1.1")
sleep 0.5
xdotool windowactivate --sync "$win"
xdotool key F9
list=$(wait_window "Alacaklar")
sleep 0.5
xdotool windowactivate --sync "$list"
xdotool key Down Return
wait_gone "Alacaklar" "Enter left the list open"
click_page "$win" 66 34
shown=$(copy_focused)
[ "$shown" = "Mehmet Öz" ] || fail "the main window shows '$shown'"
wmctrl -c "RavikPro 1.1"
wait_exit
[ "$(shop_rows)" = "$before" ] || fail "the customers changed"
echo "PASS alacaklar"
