# "WhatsApp'tan Yaz" (Ctrl+Shift+W) on the card of a shop's table: Enter hands the desktop's
# link opener (xdg-open, a script of the test's own here) the click-to-chat link for the
# customer's mobile (her second number; the first is a landline) with the debt reminder and
# her balance; the message goes into her history, and no customer changes.
. "$E2E_LIB" "$1"
shop_tables
before=$(shop_rows)
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
open_main_window
xdotool key ctrl+shift+w
message=$(wait_window "WhatsApp'tan Yaz: Ayşe Yılmaz")
xdotool windowactivate --sync "$message"
xdotool key Return
for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ -s "$work/opened" ] || fail "no link was opened"
link=$(cat "$work/opened")
case "$link" in
https://wa.me/905321112233\?text=Say%C4%B1n%20Ay%C5%9Fe%20Y%C4%B1lmaz*%E2%82%BA234%2C50*) ;;
*) fail "the link opened: $link" ;;
esac
[ "$(wc -l <"$work/opened")" -eq 1 ] || fail "more than one link opened"
kept=$(sql Veri.db "SELECT Islem || '|' || Alan FROM Gecmis WHERE MusteriId = 1 AND Islem = 'mesaj';")
[ "$kept" = "mesaj|WhatsApp" ] || fail "the history holds '$kept'"
wmctrl -c "RavikPro 1.1"
wait_exit
[ "$(shop_rows)" = "$before" ] || fail "the customers changed"
echo "PASS whatsapp"
