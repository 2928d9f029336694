# A phone's photo (a JPEG of 3000 x 2000) taken through the real picture dialog into a shop's
# table: stored as a JPEG of 1600 pixels, shown whole in the box, scaled to fit with its
# proportions, and "Göster" opens a viewer that lies wholly on the screen.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
"$bin/screen_probe" photo "$work/telefon.jpg" 3000 2000 || fail "no photo made"
open_shop                                   # Ayşe Yılmaz, without a picture, is on screen

# The colour the screen shows at (x, y) of the main window's page, in layout pixels.
page_pixel() {
    client_geometry "$win"
    "$bin/screen_probe" pixel $((X + page_x + $1)) $((Y + page_y + $2))
}
# Near enough to a pure colour after JPEG and scaling.
is_colour() {
    local hex=${1#\#} want=$2 r g b
    r=$((16#${hex:0:2})) g=$((16#${hex:2:2})) b=$((16#${hex:4:2}))
    case $want in
    red) [ $r -gt 180 ] && [ $g -lt 80 ] && [ $b -lt 80 ] ;;
    green) [ $g -gt 180 ] && [ $r -lt 80 ] && [ $b -lt 80 ] ;;
    blue) [ $b -gt 180 ] && [ $r -lt 80 ] && [ $g -lt 80 ] ;;
    esac
}

picture_menu_item 1                         # Resim Ekle
choose_picture_file "$work/telefon.jpg"
click_in "$win" 453 20                       # Kaydet
sleep 0.5
sql Veri.db "SELECT writefile('$work/stored.bin', Resim) FROM Veri WHERE Isim = 'Ayşe Yılmaz';" \
    >/dev/null
stored=$(file -b "$work/stored.bin")
[[ "$stored" == JPEG*1600x106[67]* ]] || fail "stored as: $stored"

# The box (113 x 129 at 368, 24, inside a frame of 2) shows the whole photo, 109 pixels wide:
# its green border at the edges, red and blue inside. A patch of the photo's middle has no green.
xdotool mousemove --sync 0 0
sleep 0.3
for probe in "374 88 green" "392 88 red" "458 88 blue" "475 88 green"; do
    read -r px py want <<<"$probe"
    shown=$(page_pixel "$px" "$py")
    is_colour "$shown" "$want" || fail "the box shows $shown at $px,$py, not $want"
done

# Göster: the viewer, photo and frame, lies within the 1280 x 1024 screen.
open_viewer
[ "$X" -ge 0 ] && [ "$Y" -ge 10 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
    fail "the viewer lies at $X,$Y, $WIDTH x $HEIGHT"
[ $((WIDTH * 2)) -ge $((HEIGHT * 3 - 6)) ] && [ $((WIDTH * 2)) -le $((HEIGHT * 3 + 6)) ] ||
    fail "the viewer is $WIDTH x $HEIGHT, not the photo's proportions"
[ "$WIDTH" -ge 1000 ] || fail "the viewer is only $WIDTH wide"
wmctrl -c Resim
sleep 0.5
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS phone_photo"
