# SIGTERM and SIGHUP (a shutdown, a closed terminal) end the program within seconds in every
# state: during the start-up reminders, over a start-up error box, over the box of a save another
# program made stale, and while the table file was replaced under an edit. What was typed and
# could not be stored goes to a recovery file in the data folder, which the next start names.
. "$E2E_LIB" "$1"
shop_tables
keep_shop

# Sends signal $1 and checks the program ends by itself within five seconds, with status 0.
ends_on() {
    kill "-$1" "$app_pid"
    wait_exit 5 "$2, SIG$1"
}

for sig in TERM HUP; do
    # The start-up reminders: the program ends, and its main window never opens.
    fresh_shop
    sql Veri.db "UPDATE Veri SET DogumGunu = '$(date -d '+3 days' +%d.%m).1980' WHERE Isim = 'Eski1';"
    sql Ayar.db "UPDATE Ayar SET Aktif = 1, Gun = 3;"
    start_app
    wait_window "Hatırlatıcı" >/dev/null
    ends_on "$sig" "the start-up reminders"
    no_main_window "SIG$sig during the reminders"

    # A start-up error box (no tables): it does not wait for an answer.
    mkdir "$work/bos"
    (cd "$work/bos" && exec "$bin/ravikpro") >"$work.log" 2>&1 &
    app_pid=$!
    wait_window RavikPro >/dev/null
    ends_on "$sig" "the start-up error box"
    no_main_window "SIG$sig over the start-up error box"
    rmdir "$work/bos"

    # A save refused because another program changed the customer meanwhile, its box open.
    fresh_shop
    start_app
    type_into_first
    sql Veri.db "UPDATE Veri SET Tel1 = '0212 999 99 99' WHERE Id = 1;"
    xdotool key ctrl+s
    wait_window RavikPro >/dev/null
    ends_on "$sig" "the box of a refused save"
    [ "$(sql Veri.db "SELECT Isim || '|' || Tel1 FROM Veri WHERE Id = 1;")" = \
        "Ayşe Yılmaz|0212 999 99 99" ] || fail "the other program's change was overwritten"
    kept=$(recovery_files)
    [ "$(echo "$kept" | grep -c .)" = 1 ] || fail "recovery files after a refused save: $kept"
    grep -qx "Id: 1" "$kept" && grep -qx "Isim: Ayşe Yılmaz Hanim" "$kept" &&
        grep -qx "Adres: Bağdat Cad. 12" "$kept" || fail "the recovery file holds: $(cat "$kept")"
    [ "$(stat -c %a "$kept")" = 600 ] || fail "the recovery file is readable by others"

    # The next start names the file, once.
    start_app
    box_says "$(basename "${kept%.yeni.txt}").txt"
    [ -f "${kept%.yeni.txt}.txt" ] || fail "the recovery file is not where the box says"
    win=$(wait_window "RavikPro 1.1")
    wmctrl -c "RavikPro 1.1"
    wait_exit
    start_app
    wait_window "RavikPro 1.1" >/dev/null
    no_error_box "a second start after the recovery file was named"
    wmctrl -c "RavikPro 1.1"
    wait_exit
    rm "$work"/Kaydedilemeyen_*

    # The table file replaced under an edit (a restore by hand): the typing is kept aside.
    fresh_shop
    start_app
    type_into_first
    cp "$work/Veri.shop" "$work/Veri.new" && mv "$work/Veri.new" "$work/Veri.db"
    sql Veri.db "DELETE FROM Veri WHERE Id = 1;"
    ends_on "$sig" "an edit whose table was replaced"
    kept=$(recovery_files)
    grep -qx "Isim: Ayşe Yılmaz Hanim" "$kept" || fail "the recovery file holds: $(cat "$kept")"
    rm "$work"/Kaydedilemeyen_*
done
echo "PASS end_requests"
