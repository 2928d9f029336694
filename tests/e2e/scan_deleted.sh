# The start-up reminders on a shop's table, while another program deletes two customers whose
# birthday is due, one read with the first and one far down the list: neither is reminded (no
# reminder of nobody), the others are, and the program opens as usual. (The reminder comes in
# a window of its own each time.)
. "$E2E_LIB" "$1"
shop_tables
# The reminders look at the next 20 June, on which none of the shop's own birthdays falls.
today=$(date -d "$(date +%F)" +%s)
target=$(date -d "$(date +%Y)-06-20" +%s)
[ "$target" -lt "$today" ] && target=$(date -d "$(($(date +%Y) + 1))-06-20" +%s)
gun=$(((target - today + 43200) / 86400))
fillers=$(for i in $(seq 100); do printf "('Müşteri %s', NULL, '01.07.1980')," "$i"; done)
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES
    ('Ali Kaya', '0532 000 00 01', '20.06.1980'), ('Yakın', '0532 000 00 02', '20.06.1985'),
    ${fillers%,}, ('Uzak', '0532 000 00 03', '20.06.1990'), ('Son', NULL, '20.6.2000');"
sql Ayar.db "UPDATE Ayar SET Aktif = 1, Gun = $gun;"
start_app
wait_window "Hatırlatıcı" >/dev/null
sql Veri.db "DELETE FROM Veri WHERE Isim IN ('Yakın', 'Uzak');"
# Each reminder waits for its Enter, in a window of its own.
seen=()
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^RavikPro 1\.1$' >/dev/null 2>&1 && break
    shown=$(xdotool search --onlyvisible --name '^Hatırlatıcı$' 2>/dev/null | head -1 || true)
    if [ -n "$shown" ]; then
        [[ " ${seen[*]} " == *" $shown "* ]] || seen+=("$shown")
        xdotool windowactivate --sync "$shown"
        xdotool key Return
    fi
    sleep 0.3
done
xdotool search --onlyvisible --name '^RavikPro 1\.1$' >/dev/null 2>&1 || fail "the program did not open"
[ "${#seen[@]}" = 2 ] || fail "${#seen[@]} reminders, not 2 (Ali Kaya and Son)"
no_error_box "the reminders"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS scan_deleted"
