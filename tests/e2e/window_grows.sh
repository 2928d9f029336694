# Maximised, the main window's boxes grow with it: a click far to the right of the name box's
# first place lands in the name box, and the name list shows a long name whole.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop                                   # Ayşe Yılmaz is on screen
click_page "$win" 66 186                    # the first telephone
wmctrl -r "RavikPro 1.1" -b add,maximized_vert,maximized_horz
sleep 1
client_geometry "$win"
[ "$WIDTH" -ge 1200 ] || fail "the window did not maximise: $WIDTH x $HEIGHT"
click_page "$win" 700 34                    # first layout: beyond the picture
[ "$(copy_focused)" = "Ayşe Yılmaz" ] || fail "the click at 700 did not reach the name box"
wmctrl -r "RavikPro 1.1" -b remove,maximized_vert,maximized_horz
sleep 1
click_page "$win" 66 186
click_page "$win" 300 34                    # the name box at its first width
[ "$(copy_focused)" = "Ayşe Yılmaz" ] || fail "restored, the name box moved"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS window_grows"
