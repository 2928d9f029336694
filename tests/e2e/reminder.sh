# A customer born today: the reminder "Hatırlatıcı" comes before the main window; Escape leaves
# it open, Enter (OK) closes it, and then the main window shows.
. "$E2E_LIB" "$1"
new_tables
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('Ayşe Yılmaz', '0532 111 22 33', '$(date +%d.%m).1985');"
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
xdotool key Return
win=$(wait_window "RavikPro 1.1")
xdotool search --onlyvisible --name '^Hatırlatıcı$' >/dev/null 2>&1 && fail "the reminder stayed open"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS reminder"
