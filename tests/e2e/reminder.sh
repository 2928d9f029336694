# A customer born today: the reminder "Hatırlatıcı" comes before the main window; Escape leaves
# it open, Tab and Ctrl+X leave her picture alone, Enter (OK) closes it, and then the main window
# shows.
. "$E2E_LIB" "$1"
new_tables
# A 2 x 2 24-bit bitmap.
printf 'BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\0\0\0\0\x10\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\0\0\0\xff\0\0\0\0\0\xff\0\xff\xff\xff\0' \
    >"$work/pic.bmp"
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu, Resim) VALUES ('Ayşe Yılmaz', '0532 111 22 33', '$(date +%d.%m).1985', readfile('$work/pic.bmp'));"
sql Veri.db "INSERT INTO Veri (Isim, Tel1) VALUES ('Can Demir', '0533 444 55 66');"
start_app
reminder=$(wait_window "Hatırlatıcı")
sleep 0.5
xdotool search --onlyvisible --name '^RavikPro 1.1$' >/dev/null 2>&1 && fail "the main window came before the reminder"
client_geometry "$reminder"
[ "$WIDTH" -eq 342 ] && [ "$HEIGHT" -eq 207 ] || fail "reminder size ${WIDTH}x$HEIGHT"
centre_x=$((X + WIDTH / 2)); centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 640)) -ge -20 ] && [ $((centre_x - 640)) -le 20 ] || fail "not centred across: $X,$Y"
[ $((centre_y - 512)) -ge -30 ] && [ $((centre_y - 512)) -le 30 ] || fail "not centred down: $X,$Y"
xdotool windowactivate --sync "$reminder"
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name '^Hatırlatıcı$' >/dev/null 2>&1 || fail "Escape closed the reminder"
xdotool search --onlyvisible --name '^RavikPro 1.1$' >/dev/null 2>&1 && fail "the main window showed under the reminder"
xdotool windowactivate --sync "$reminder"
# The reminder only shows: no key reaches the picture, so the walk has nothing to store.
xdotool key Tab ctrl+x Tab ctrl+x
sleep 0.3
xdotool key Return
win=$(wait_window "RavikPro 1.1")
xdotool search --onlyvisible --name '^Hatırlatıcı$' >/dev/null 2>&1 && fail "the reminder stayed open"
wmctrl -c "RavikPro 1.1"
wait_exit
sql Veri.db "SELECT writefile('$work/stored.bin', Resim) FROM Veri WHERE Isim = 'Ayşe Yılmaz';" >/dev/null
cmp -s "$work/pic.bmp" "$work/stored.bin" || fail "the reminder cut the customer's picture"
echo "PASS reminder"
