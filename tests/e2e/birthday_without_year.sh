# A birthday told without a year, typed into a shop's customer as day and month alone: stored in
# the table's text, and reminded at the next start like any other. After the walk only the
# shop's one birthday that reads as no date ('1980') is reported, not this one.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop                                   # Ayşe Yılmaz is on screen
today=$(date +%d%m)
click_page "$win" 400 186                   # the birthday box
xdotool key ctrl+a
xdotool type --delay 40 "$today"
click_in "$win" 453 20                      # Kaydet
no_error_box "saving a day and month alone"
stored=$(sql Veri.db "SELECT DogumGunu FROM Veri WHERE Isim = 'Ayşe Yılmaz';")
[ "$stored" = "$(date +%d.%m).    " ] || fail "stored as '$stored'"
wmctrl -c "RavikPro 1.1"
wait_exit

sql Ayar.db "UPDATE Ayar SET Aktif = 1, Gun = 0;"
start_app
reminder=$(wait_window "Hatırlatıcı")
sleep 0.5
xdotool windowactivate --sync "$reminder" key Return
exactly=1 box_says "'1980' is not a valid date."
win=$(wait_window "RavikPro 1.1")
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS birthday_without_year"
