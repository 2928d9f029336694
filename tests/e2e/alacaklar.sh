# F9 opens "Alacaklar" over a shop's table: the debt first, then the money held for a customer;
# Down and Enter make the second one the main window's current customer and close the list,
# and nothing stored changes.
. "$E2E_LIB" "$1"
shop_tables
before=$(shop_rows)
open_main_window
shown=$(second_from_list F9 "Alacaklar")
[ "$shown" = "Mehmet Öz" ] || fail "the main window shows '$shown'"
wmctrl -c "RavikPro 1.1"
wait_exit
[ "$(shop_rows)" = "$before" ] || fail "the customers changed"
echo "PASS alacaklar"
