# Two counters on one card file on a PostgreSQL server: interleaved edits refused aloud, a
# customer added at one counter showing at the other without a key, the customer on screen
# deleted by another seat kept and refused rather than its neighbour, and the server stopped and
# started again while a customer is typed: the save says so, the typing stays, then it goes in.
. "$E2E_LIB" "$1"
shop_tables

# A throwaway server, as the postgres user when run as root, listening on a socket only.
new_cluster
pg_start() { pg_ctl -l "$pg_dir/log" -o "-k $pg_dir -p $port -c listen_addresses='' -c fsync=off" start; }
pg_start || fail "the server did not start"
server_cleanup() {
    kill ${a_pid:-} ${b_pid:-} 2>/dev/null || true
    pg_cleanup
    cleanup
}
trap server_cleanup EXIT
conn="host=$pg_dir port=$port user=postgres dbname=dukkan"
psql -q "host=$pg_dir port=$port user=postgres dbname=postgres" -c "CREATE DATABASE dukkan"
pq() { psql -At "$conn" -c "$1"; }

# The shop's card file moved to the server; the folder keeps only its connection file.
mkdir -m 700 "$work/sunucu"
(umask 077 && echo "$conn" >"$work/sunucu/Sunucu.conf")
"$bin/ravikpro-tables" copy "$work" "$work/sunucu" >/dev/null || fail "copy to the server"
rm "$work/Veri.db" "$work/Ayar.db"
mv "$work/sunucu/Sunucu.conf" "$work/"

start_two_copies
address() { pq "SELECT \"Adres\" FROM \"Veri\" WHERE \"Isim\" = 'Eski1'"; }
interleaved_edits address

# A customer added at A shows in B's list, through the server's notification.
added_shows_in_b

# Another seat deletes the customer B shows; the server's news reaches B at once, without a
# click. The card stays: B's click on Sil is refused aloud and the customer after it stays.
select_row "$b" 2
click_page "$b" 66 34
[ "$(copy_focused)" = "Mehmet Öz" ] || fail "B does not show Mehmet Öz"
xdotool windowactivate --sync "$a"
pq "DELETE FROM \"Veri\" WHERE \"Isim\" = 'Mehmet Öz'" >/dev/null
sleep 1
click_in "$b" 129 20
refused_aloud "Sil in B on a customer another seat deleted"
[ "$(pq "SELECT string_agg(\"Isim\", ',' ORDER BY \"Id\") FROM \"Veri\"")" = \
    "Ayşe Yılmaz,Eski1,Yeni2,Kerem" ] || fail "B's Sil reached another customer"

# The server goes away while A types a new customer; the save says so and keeps the typing.
click_in "$a" 48 20                                    # Yeni Ekle
click_page "$a" 66 34
xdotool type --delay 30 "Sunucu"
pg_ctl -m immediate stop || fail "the server did not stop"
click_in "$a" 453 20
box=$(wait_window RavikPro)
xdotool windowactivate --sync "$box" key Return
sleep 0.5
click_page "$a" 66 34
[ "$(copy_focused)" = "Sunucu" ] || fail "the typing was lost with the server"
pg_start || fail "the server did not start again"
click_in "$a" 453 20
no_error_box "saving once the server is back"
[ "$(pq "SELECT count(*) FROM \"Veri\" WHERE \"Isim\" = 'Sunucu'")" = 1 ] ||
    fail "the customer typed while the server was away is not stored"
# B sat idle through the restart: it connected anew by itself and took the customer in.
sleep 3
select_row "$b" 4
click_page "$b" 66 34
[ "$(copy_focused)" = "Sunucu" ] || fail "B did not take in the customer added after the restart"

wmctrl -i -c "$b"
app_pid=$b_pid
wait_exit
wmctrl -i -c "$a"
app_pid=$a_pid
wait_exit

# The day's first start at a counter backs the server's card file up into the counter's folder.
rm -rf "$work/Yedekler"
"$bin/ravikpro-launch" "$work" >"$work.log" 2>&1 &
app_pid=$!
c=$(wait_window "RavikPro 1.1")
backup=$(find "$work/Yedekler" -name Veri.db)
[ -n "$backup" ] || fail "the launcher made no backup of the server's card file"
[ "$(sqlite3 "$backup" "SELECT count(*) FROM Veri WHERE Isim = 'Sunucu' OR Resim IS NOT NULL")" = \
    "$(pq "SELECT count(*) FROM \"Veri\" WHERE \"Isim\" = 'Sunucu' OR \"Resim\" IS NOT NULL")" ] ||
    fail "the backup is not the server's card file"
wmctrl -i -c "$c"
wait_exit
echo "PASS server_seats"
