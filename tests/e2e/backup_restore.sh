# From the "…" menu's keys, with the program open on a shop's table: "Yedekle" makes a backup,
# a change is saved, and "Yedekten Geri Yükle…" puts the backup back while the program closes
# and opens its tables; the window then shows and edits the tables put back.
. "$E2E_LIB" "$1"
. "$(dirname "$E2E_LIB")/shop_tables.sh"
open_shop                                   # Ayşe Yılmaz is on screen
backups() { find "$work/Yedekler" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | wc -l; }
xdotool key ctrl+shift+y                    # Yedekle
for _ in $(seq 50); do [ "$(backups)" = 1 ] && break; sleep 0.2; done
[ "$(backups)" = 1 ] || fail "no backup was made"
no_error_box "after Yedekle"

click_page "$win" 200 34                    # the name box
xdotool key End
xdotool type --delay 40 " Kaya"
click_in "$win" 453 20                      # Kaydet
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz Kaya" ] || fail "the change was not saved"

xdotool key ctrl+shift+g                    # Yedekten Geri Yükle…
list=$(wait_window "Yedekten Geri Yükle")
sleep 0.5
xdotool windowactivate --sync "$list" key Return   # the newest, first in the list
sleep 0.5
question=$(wait_window "Yedekten Geri Yükle")
xdotool windowactivate --sync "$question" key alt+e    # Evet
sleep 2
no_error_box "after the restore"
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz" ] || fail "the backup was not put back"
[ -d "$work/Kenara" ] || fail "the replaced tables were not kept aside"
xdotool windowactivate --sync "$win"
click_page "$win" 66 34
[ "$(copy_focused)" = "Ayşe Yılmaz" ] || fail "the window shows '$(copy_focused)'"
# The tables put back take typing.
xdotool key End
xdotool type --delay 40 " Er"
click_in "$win" 453 20
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz Er" ] || fail "the window no longer saves"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS backup_restore"
