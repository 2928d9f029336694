# F7 opens "Yaklaşan Doğum Günleri", soonest first; Down and Enter make the second customer the
# main window's current one and close the list.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop
shown=$(second_from_list F7 "Yaklaşan Doğum Günleri")
[ "$shown" = "Ayşe Yılmaz" ] || fail "the main window shows '$shown'"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS coming_birthdays"
