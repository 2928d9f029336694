# The README's steps for several counters, run as they stand there on a throwaway server that
# takes the place of 192.168.1.10 (at 127.0.0.1, TLS and scram, the README's pg_hba.conf line):
# a counter with a shop's card file moves it to the server, a new counter starts RavikPro through
# the launcher and sees those customers, a backup of it is recovered into a new folder, a wrong
# password is said as such, and a new shop makes empty tables.
. "$E2E_LIB" "$1"
readme=$(dirname "$E2E_LIB")/../../README.md
shop_tables

# The README's command blocks of its section on several counters, one file each.
blocks=$work/blocks
mkdir "$blocks"
awk -v dir="$blocks" '
    /^## / { inside = ($0 ~ /^## Several counters/) }
    inside && /^ *```/ { if (open) { open = 0; close(file) } else { open = 1; n++; file = dir "/" n } ; next }
    inside && open { sub(/^ +/, ""); print > file }
' "$readme"
# The block holding $1; fails unless exactly one does.
block() {
    local found
    found=$(grep -lF -- "$1" "$blocks"/* || true)
    [ "$(echo "$found" | grep -c .)" = 1 ] || fail "no one README block holds '$1'"
    echo "$found"
}
setup_block=$(block '> ~/RavikPro/Sunucu.conf')
hba_block=$(block 'hostssl ')
init_block=$(block 'ravikpro-tables init ~/RavikPro')
move_block=$(block 'ravikpro-tables copy ~/RavikPro ~/RavikPro.sunucu')
recover_block=$(block 'ravikpro-tables copy ~/RavikPro/Yedekler/')

# The server machine of steps 1 and 2: the role with its password, the database, TLS on and
# the README's pg_hba.conf line for this machine's own address.
new_cluster
server_cleanup() {
    pg_cleanup
    cleanup
}
trap server_cleanup EXIT
"${as_pg[@]}" openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=sunucu \
    -keyout "$pg_dir/server.key" -out "$pg_dir/server.crt" 2>/dev/null || fail "openssl"
{
    echo "local all postgres trust"
    sed 's|192\.168\.1\.0/24|127.0.0.1/32|' "$hba_block"
} | "${as_pg[@]}" tee "$pg_dir/data/pg_hba.conf" >/dev/null
pg_ctl -l "$pg_dir/log" -o "-k $pg_dir -p $port -c listen_addresses=127.0.0.1 -c fsync=off \
    -c ssl=on -c ssl_cert_file=$pg_dir/server.crt -c ssl_key_file=$pg_dir/server.key" start ||
    fail "the server did not start: $(cat "$pg_dir/log")"
admin() { psql -qAt "host=$pg_dir port=$port user=postgres dbname=postgres" -c "$1" >/dev/null; }
admin "CREATE ROLE dukkan LOGIN PASSWORD 'PAROLA'"
admin "CREATE DATABASE ravikpro OWNER dukkan"

# Runs README block $2 as a counter whose home is $1, with the server here instead of
# 192.168.1.10 (the connection file names no port: libpq takes this one from PGPORT).
counter() {
    local home=$1 script=$2
    mkdir -p "$home"
    sed -e 's/192\.168\.1\.10:5432:/127.0.0.1:'"$port"':/' -e 's/192\.168\.1\.10/127.0.0.1/' \
        "$script" >"$script.run"
    (cd "$home" && HOME=$home PGPORT=$port bash -euo pipefail "$script.run") ||
        fail "README block $(basename "$script") failed as a counter in $home"
}
customers() { HOME=$1 PGPORT=$port "$bin/ravikpro-tables" check "$2" | sed -n 's/^Customers: //p'; }
tables=$(dirname "$bin/ravikpro-tables")
export PATH=$tables:$PATH

# Counter A keeps the shop's card file in ~/RavikPro, and moves it to the server.
a=$work/a
mkdir -p "$a/RavikPro"
cp "$work/Veri.db" "$work/Ayar.db" "$a/RavikPro/"
counter "$a" "$setup_block"
counter "$a" "$move_block"
[ "$(customers "$a" "$a/RavikPro")" = 4 ] || fail "the server holds $(customers "$a" "$a/RavikPro") customers"
[ -f "$a/RavikPro.eski/Veri.db" ] || fail "the old card file was not kept"
[ ! -e "$a/RavikPro/Veri.db" ] || fail "table files left beside the connection file"

# Counter B is new: step 3, then RavikPro through the launcher, as the desktop starts it.
b=$work/b
counter "$b" "$setup_block"
(HOME=$b PGPORT=$port exec "$bin/ravikpro-launch") >"$work.log" 2>&1 &
app_pid=$!
win=$(wait_window "RavikPro 1.1")
no_error_box "B's first start"
sleep 0.5
xdotool windowactivate --sync "$win"
click_page "$win" 66 34
[ "$(copy_focused)" = "Ayşe Yılmaz" ] || fail "B shows '$(copy_focused)', not the shop's first customer"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
backup=$(HOME=$b "$bin/ravikpro-tables" backups "$b/RavikPro" | cut -d ' ' -f 1)
[ -n "$backup" ] || fail "the launcher made no daily backup of the server's tables"

# The README's recovery of a backup, into a folder not there yet.
sed -i "s/2026-12-13_090000/$backup/" "$recover_block"
counter "$b" "$recover_block"
[ "$(customers "$b" "$b/Kurtarilan")" = 4 ] || fail "the recovered card file is not whole"

# A counter whose ~/.pgpass holds a wrong password: the program says so, and the launcher
# adds no box and no Yedekler of its own.
d=$work/d
sed -i 's/:PAROLA"/:YANLIS"/' "$setup_block"
counter "$d" "$setup_block"
(HOME=$d PGPORT=$port exec "$bin/ravikpro-launch") >"$work.log" 2>&1 &
app_pid=$!
box_says "Sunucu kullanıcı adını ya da parolayı kabul etmedi"
wait_exit
[ ! -e "$d/RavikPro/Yedekler" ] || fail "Yedekler made for a server that refused the login"

# A new shop, on an empty database: step 3 and init make empty tables there.
admin "DROP DATABASE ravikpro WITH (FORCE)"
admin "CREATE DATABASE ravikpro OWNER dukkan"
sed -i 's/:YANLIS"/:PAROLA"/' "$setup_block"
c=$work/c
counter "$c" "$setup_block"
counter "$c" "$init_block"
[ "$(customers "$c" "$c/RavikPro")" = 0 ] || fail "init did not make empty tables"
echo "readme_setup: ok"
