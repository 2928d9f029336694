#!/bin/bash
# The package unpacked into a fresh root; the program started with the desktop entry's command
# as a desktop would (its bin folder on PATH, a fresh home): the window shows, and ~/RavikPro
# holds the tables and a backup.
deb=$(ls "$1"/ravikpro_*.deb)
. "$E2E_LIB" /nonexistent
root=$work/root
home=$work/home
mkdir -p "$root" "$home"
dpkg-deb -x "$deb" "$root"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/ravikpro.desktop")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec"
(cd / && HOME=$home PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share" \
    exec $exec_line) >"$work.log" 2>&1 &
app_pid=$!
wait_window "RavikPro 1.1" >/dev/null
data=$home/RavikPro
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
[ -f "$data/Veri.db" ] && [ -f "$data/Ayar.db" ] || fail "no tables in $data"
backup=$(ls "$data/Yedekler")
[ -f "$data/Yedekler/$backup/Veri.db" ] && [ -f "$data/Yedekler/$backup/Ayar.db" ] ||
    fail "no backup in $data/Yedekler"
"$root/usr/bin/ravikpro-tables" check "$data" >/dev/null || fail "the tables are not sound"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS e2e_installed"
