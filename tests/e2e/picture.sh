# A bitmap loaded through the real picture dialog is stored byte for byte by "Kaydet", shows in
# the box after a restart, and "Göster" opens the viewer sized to it; closing the viewer leaves
# the program running.
. "$E2E_LIB" "$1"
new_tables
sql Veri.db "INSERT INTO Veri (Isim) VALUES ('Ali');"

make_bmp "$work/pic.bmp" 200 150

start_app
win=$(wait_window "RavikPro 1.1")
sleep 0.5
picture_menu_item 1                          # Resim Ekle
choose_picture_file "$work/pic.bmp"
click_in "$win" 453 20                       # Kaydet
wmctrl -c "RavikPro 1.1"
wait_exit
sql Veri.db "SELECT writefile('$work/stored.bin', Resim) FROM Veri;" >/dev/null
cmp -s "$work/pic.bmp" "$work/stored.bin" || fail "the stored picture differs from the file"

start_app
win=$(wait_window "RavikPro 1.1")
sleep 0.5
# The box lies over the placeholder: copying from it gives what it shows.
click_page "$win" 420 80
xdotool key Escape
sleep 0.3
xdotool windowactivate --sync "$win"
xdotool key ctrl+c
sleep 0.3
xclip -o -selection clipboard -t image/png >"$work/shown.png" 2>/dev/null || fail "the box shows no picture"
size=$(od -An -tu1 -j16 -N8 "$work/shown.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = "200x150" ] || fail "the box shows a picture of $size"

open_viewer
[ "$WIDTH x $HEIGHT" = "200 x 150" ] || fail "the viewer is $WIDTH x $HEIGHT"
wmctrl -c Resim
sleep 0.8
kill -0 "$app_pid" 2>/dev/null || fail "closing the viewer ended the program"
xdotool search --onlyvisible --name "^Resim\$" >/dev/null 2>&1 && fail "the viewer is still open"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS picture"
