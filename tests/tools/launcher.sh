#!/bin/bash
# The launcher's first use and a later one, with a stand-in for the program that says where
# it started.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
cp "$bin/ravikpro-launch" "$bin/ravikpro-tables" "$work/bin/"
# Started for an error box, it notes the error instead.
printf '#!/bin/sh\nif [ -n "${RAVIKPRO_LAUNCH_ERROR:-}" ]; then echo "$RAVIKPRO_LAUNCH_ERROR" >> "$HOME/boxes"; exit 0; fi\npwd > "$HOME/started-in"\n' >"$work/bin/ravikpro"
chmod +x "$work/bin/ravikpro"
fail() { echo "FAIL: $*" >&2; exit 1; }

HOME=$work/home "$work/bin/ravikpro-launch"
data=$work/home/RavikPro
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
[ "$(cat "$work/home/started-in")" = "$data" ] || fail "started in $(cat "$work/home/started-in")"
"$work/bin/ravikpro-tables" check "$data" >/dev/null || fail "tables not sound"
backups=$(ls "$data/Yedekler")
[ "$(echo "$backups" | wc -l)" = 1 ] || fail "backups after first use: $backups"
[ -f "$data/Yedekler/$backups/Veri.db" ] || fail "no Veri.db in the backup"

# A second start the same day makes no second backup.
HOME=$work/home "$work/bin/ravikpro-launch"
[ "$(ls "$data/Yedekler")" = "$backups" ] || fail "a second backup within a day"

# A folder given on the command line, as scripts/run passes one.
HOME=$work/home "$work/bin/ravikpro-launch" "$work/other"
[ "$(cat "$work/home/started-in")" = "$work/other" ] || fail "the given folder was not used"
# Its own usage; a folder named like an option goes after "--".
out=$("$work/bin/ravikpro-launch" --help) || fail "--help failed"
case $out in "usage: ravikpro-launch"*) ;; *) fail "--help said: $out" ;; esac
status=0
"$work/bin/ravikpro-launch" --hourly 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option gave status $status"
(cd "$work" && HOME=$work/home "$work/bin/ravikpro-launch" -- -x)
[ "$(cat "$work/home/started-in")" = "$work/-x" ] || fail "'-- -x' started in $(cat "$work/home/started-in")"
[ -f "$work/-x/Veri.db" ] || fail "no tables in -x"
# A double click on first use: two launchers at once make the tables once, and both start
# the program without a box.
for try in 1 2 3 4 5; do
    twice=$work/twice$try
    pids=()
    for _ in 1 2; do
        HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" "$twice" 2>/dev/null &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || fail "a launcher of a double click failed"; done
    [ ! -e "$work/home/boxes" ] || fail "a double click brought a box: $(cat "$work/home/boxes")"
    "$work/bin/ravikpro-tables" check "$twice" >/dev/null || fail "the tables of a double click are not sound"
done

# A backup dated ahead by a wrong clock: the day's backup is made, and the warning comes in the
# launcher's box on a desktop.
ahead=$data/Yedekler/2099-01-01_000000
mkdir -p "$ahead" && cp "$data/Veri.db" "$data/Ayar.db" "$ahead/"
rm -rf "$data/Yedekler/$backups"
HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" 2>/dev/null || fail "the launcher failed beside a backup dated ahead"
[ "$(ls "$data/Yedekler" | wc -l)" = 2 ] || fail "no backup made beside one dated ahead: $(ls "$data/Yedekler")"
grep -q "2099-01-01_000000 is dated in the future" "$work/home/boxes" 2>/dev/null ||
    fail "no box warned of the backup dated ahead"
rm -rf "$ahead" "$work/home/boxes"

# Tables gone beside backups, in a folder whose name holds a blank: the command named to bring
# them back is one the shell reads back whole, and it runs as it stands, with the tool not on
# the PATH.
spaced="$work/Ravik Pro"
HOME=$work/home "$work/bin/ravikpro-launch" "$spaced" 2>/dev/null
rm "$spaced/Veri.db" "$spaced/Ayar.db"
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$spaced" 2>&1) && fail "started without tables"
command=$(printf '%s\n' "$said" | grep " restore ")
eval "set -- $command"
[ "$3" = "$spaced" ] || fail "the restore command names '$3': $command"
(PATH=/nonexistent eval "$command") >/dev/null || fail "the restore command does not run: $command"
[ -e "$spaced/Veri.db" ] && [ -e "$spaced/Ayar.db" ] || fail "the restore command put no tables back"

# One table deleted by mistake beside backups: the launcher names it and the backup that holds
# it, and the command it names puts back that table alone.
one=$work/one
HOME=$work/home "$work/bin/ravikpro-launch" "$one" 2>/dev/null
settings=$(sha1sum <"$one/Ayar.db")
rm "$one/Veri.db"
status=0
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$one" 2>&1) || status=$?
[ "$status" = 1 ] || fail "the launcher gave status $status without Veri.db"
case $said in *"Veri.db (müşteriler) yok; Ayar.db yerinde. Veri.db en yeni $(ls "$one/Yedekler") yedeğinde var"*) ;;
*) fail "the launcher said without Veri.db: $said" ;; esac
command=$(printf '%s\n' "$said" | grep " restore --only Veri.db ")
(PATH=/nonexistent eval "$command") >/dev/null || fail "the command does not run: $command"
"$work/bin/ravikpro-tables" check "$one" >/dev/null || fail "Veri.db not put back"
[ "$(sha1sum <"$one/Ayar.db")" = "$settings" ] || fail "Ayar.db changed by putting back Veri.db"
# A damaged Ayar.db: the day's backup holds the customers all the same, and the box names the
# command that puts Ayar.db back from the newest backup holding it (kept however old).
mv "$one/Yedekler/"* "$one/Yedekler/2020-01-01_000000"
printf 'not a table' >"$one/Ayar.db"
HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" "$one" 2>/dev/null ||
    fail "the launcher failed beside a damaged Ayar.db"
[ "$(cat "$work/home/started-in")" = "$one" ] || fail "not started beside a damaged Ayar.db"
grep -q "Ayar.db (hatırlatma ayarları) bozuk" "$work/home/boxes" || fail "no box: $(cat "$work/home/boxes" 2>&1)"
today=$(ls "$one/Yedekler" | grep -v 2020)
[ -f "$one/Yedekler/$today/Veri.db" ] && [ ! -e "$one/Yedekler/$today/Ayar.db" ] ||
    fail "the day's backup beside a damaged Ayar.db: $(ls "$one/Yedekler/$today")"
command=$(grep " restore --only Ayar.db " "$work/home/boxes")
case $command in *" 2020-01-01_000000") ;; *) fail "the command names another backup: $command" ;; esac
(PATH=/nonexistent eval "$command") >/dev/null || fail "the command does not run: $command"
"$work/bin/ravikpro-tables" check "$one" >/dev/null || fail "Ayar.db not put back"
rm "$work/home/boxes"

# A newline in the folder's name forges no line of a message, and the command named still
# runs as it stands.
odd="$work/iki
satır"
HOME=$work/home "$work/bin/ravikpro-launch" "$odd" 2>/dev/null
rm "$odd/Ayar.db"
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$odd" 2>&1) && fail "started without Ayar.db"
case $said in "ravikpro-launch: '$work/iki\\nsatır' klasöründe Ayar.db (hatırlatma ayarları) yok;"*) ;;
*) fail "the odd name was not quoted: $said" ;; esac
command=$(printf '%s\n' "$said" | grep " restore --only Ayar.db ")
(PATH=/nonexistent eval "$command") >/dev/null || fail "the command does not run: $command"
[ -e "$odd/Ayar.db" ] || fail "the command put no Ayar.db back"
# A folder name that is not UTF-8 is said to be one, not taken for a missing folder.
latin=$work/$(printf 'm\xfc\xfeteri')
mkdir "$latin"
status=0
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$latin" 2>&1) || status=$?
[ "$status" = 1 ] || fail "the launcher gave status $status for a name that is not UTF-8"
case $said in *"UTF-8 değil"*) ;; *) fail "the launcher said: $said" ;; esac
[ -z "$(ls "$latin")" ] || fail "tables made in a folder whose name is not UTF-8"
status=0
said=$("$work/bin/ravikpro-tables" check "$latin" 2>&1) || status=$?
[ "$status" = 1 ] || fail "check gave status $status for a name that is not UTF-8"
case $said in *"'$work/m\xfc\xfeteri' is not UTF-8"*) ;; *) fail "check said: $said" ;; esac

# A second place named once: each day's backup goes there too; while it is away a box says so
# and the program starts.
usb=$work/usb
mkdir "$usb"
HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" --second-place "$usb" "$one" 2>/dev/null ||
    fail "the launcher failed with a second place"
[ "$(cat "$work/home/started-in")" = "$one" ] || fail "not started with a second place"
[ -f "$usb/$today/Veri.db" ] || fail "the second place did not get the day's backup: $(ls "$usb")"
rm -f "$work/home/boxes"
mv "$one/Yedekler/$today" "$one/Yedekler/2020-01-02_000000"
rm -rf "$usb"
HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" "$one" 2>/dev/null ||
    fail "the launcher failed with the second place away"
[ "$(cat "$work/home/started-in")" = "$one" ] || fail "not started with the second place away"
grep -q "İkinci yedek yeri $usb bulunamadı" "$work/home/boxes" || fail "no box said the second place is away: $(cat "$work/home/boxes" 2>&1)"
rm "$work/home/boxes"
# Both tables gone while the newest backup holds the customers alone: they come from it, and
# the settings from the newest backup that holds them.
printf 'not a table' >"$one/Ayar.db"
"$work/bin/ravikpro-tables" backup "$one" >/dev/null 2>&1 || fail "no backup beside a damaged Ayar.db"
rm "$one/Veri.db" "$one/Ayar.db"
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$one" 2>&1) && fail "started without tables"
[ "$(printf '%s\n' "$said" | grep -c " restore --only ")" = 2 ] || fail "the launcher said: $said"
printf '%s\n' "$said" | grep " restore --only " | while read -r command; do
    (PATH=/nonexistent eval "$command") >/dev/null || fail "the command does not run: $command"
done
"$work/bin/ravikpro-tables" check "$one" >/dev/null || fail "the two commands did not put the tables back"

# Backups that cannot be read (here Yedekler is a file) are not taken for none: no empty tables
# are made beside them, and `backups` fails aloud.
mkdir -m 700 "$work/unread"
echo "not a folder" >"$work/unread/Yedekler"
status=0
said=$(HOME=$work/home "$work/bin/ravikpro-launch" "$work/unread" 2>&1) || status=$?
[ "$status" = 1 ] || fail "the launcher gave status $status over unreadable backups"
case $said in *"Yedekler is not a folder"*) ;; *) fail "the launcher said: $said" ;; esac
[ ! -e "$work/unread/Veri.db" ] || fail "empty tables made beside unreadable backups"
status=0
"$work/bin/ravikpro-tables" backups "$work/unread" >/dev/null 2>&1 || status=$?
[ "$status" = 1 ] || fail "backups listed an unreadable Yedekler with status $status"
# A folder on a server that cannot be reached: no tables made here, no backup, and no box of
# the launcher's on a desktop, since the program says so itself as it opens.
mkdir -m 700 "$work/counter"
(umask 077 && echo "host=$work/no-server dbname=dukkan" >"$work/counter/Sunucu.conf")
said=$(HOME=$work/home DISPLAY=:99 "$work/bin/ravikpro-launch" "$work/counter" 2>&1) ||
    fail "the launcher failed: $said"
[ "$(cat "$work/home/started-in")" = "$work/counter" ] || fail "not started on the server folder"
case $said in *"Sunucuya bağlanılamadı"*) ;; *) fail "the launcher said: $said" ;; esac
[ ! -e "$work/home/boxes" ] || fail "a box of the launcher's: $(cat "$work/home/boxes")"
[ ! -e "$work/counter/Veri.db" ] || fail "tables made beside the connection file"
echo "launcher: ok"
