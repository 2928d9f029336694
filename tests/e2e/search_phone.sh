# A telephone number typed into the search box finds its customer, whatever the spacing or the
# country prefix; a name still finds by its start (typed in ASCII: xdotool types other letters
# through a remapped key, which a busy machine can lose); an emptied box shows everyone again, and
# so does hiding the box.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop
xdotool key ctrl+f                    # Bul: the search box shows
sleep 0.3

# Types $1 into the emptied search box and prints the name box's text.
search() {
    click_in "$win" 60 57
    xdotool key ctrl+a BackSpace
    [ -n "$1" ] && xdotool type --delay 40 "$1"
    sleep 0.5
    click_page "$win" 66 34
    copy_focused
}
for case in "444 55 66|Şükrü Çelik" "+90 216 4445566|Şükrü Çelik" "0505 777|İpek Güneş" \
    "(0532) 111-22|Ayşe Yılmaz" "Mehmet|Mehmet Öztürk" "|Ayşe Yılmaz"; do
    typed=${case%%|*} expected=${case#*|}
    shown=$(search "$typed")
    [ "$shown" = "$expected" ] || fail "'$typed' shows '$shown', expected '$expected'"
done
# No match: the name box is empty.
shown=$(search "0999 000")
[ -z "$shown" ] || fail "'0999 000' shows '$shown'"
# Hidden by Bul, the search narrows the list no more: the customer found stays on screen, and the
# list's last row is the last customer again.
shown=$(search "Mehmet")
[ "$shown" = "Mehmet Öztürk" ] || fail "'Mehmet' shows '$shown'"
xdotool key ctrl+f
sleep 0.3
click_page "$win" 66 34
shown=$(copy_focused)
[ "$shown" = "Mehmet Öztürk" ] || fail "hiding the search moved to '$shown'"
click_in "$win" 60 57 # where the box was: the list's first row
xdotool key End
sleep 0.3
click_page "$win" 66 34
shown=$(copy_focused)
[ "$shown" = "Gül Kaya" ] || fail "with the search hidden the last row is '$shown'"
wmctrl -c "RavikPro 1.1"
wait_exit
[ "$(sql Veri.db 'SELECT count(*) FROM Veri;')" = 5 ] || fail "customers changed"
echo "PASS search_phone"
