# F7 opens "Yaklaşan Doğum Günleri", soonest first; Down and Enter make the second customer the
# main window's current one and close the list.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop
xdotool key F7
list=$(wait_window "Yaklaşan Doğum Günleri")
sleep 0.5
xdotool windowactivate --sync "$list"
xdotool key Down Return
wait_gone "Yaklaşan Doğum Günleri" "Enter left the list open"
click_page "$win" 66 34
shown=$(copy_focused)
[ "$shown" = "Ayşe Yılmaz" ] || fail "the main window shows '$shown'"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS coming_birthdays"
