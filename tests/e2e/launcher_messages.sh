# The launcher on a desktop: what keeps the program from starting, and a failed daily backup,
# show in a message box (read back by selecting its text), not only on standard error.
. "$E2E_LIB" "$1"
home=$work/home
mkdir "$home"
data=$home/RavikPro

# Starts the launcher with HOME=$home in the background.
launch() {
    (HOME=$home exec "$bin/ravikpro-launch") >"$work.log" 2>&1 &
    app_pid=$!
}

# Waits for the launcher to end and checks its status is $1.
launcher_ends() {
    local rc=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$app_pid" || rc=$?
    app_pid=""
    [ "$rc" -eq "$1" ] || fail "launcher status $rc, not $1"
}

no_main_window() {
    xdotool search --onlyvisible --name '^RavikPro 1.1$' >/dev/null 2>&1 && fail "$1: the main window showed"
    return 0
}

# A file where the data folder should be.
echo "not a folder" >"$data"
launch
box_says "$data bir klasör değil"
launcher_ends 1
no_main_window "a file"
[ "$(cat "$data")" = "not a folder" ] || fail "the file was changed"
rm "$data"

# A data folder on a disk that is not there.
ln -s "$work/missing-disk/RavikPro" "$data"
launch
box_says "olmayan bir yeri gösteren bir bağlantı"
launcher_ends 1
[ ! -e "$work/missing-disk" ] || fail "the link's target was created"
rm "$data"

# A data folder that cannot be made.
echo "a file" >"$work/file"
(HOME=$home exec "$bin/ravikpro-launch" "$work/file/RavikPro") >"$work.log" 2>&1 &
app_pid=$!
box_says "oluşturulamadı"
launcher_ends 1

# Tables gone, backups left: no new, empty card file.
mkdir -m 700 "$data"
"$bin/ravikpro-tables" init "$data" >/dev/null
"$bin/ravikpro-tables" backup "$data" >/dev/null
newest=$("$bin/ravikpro-tables" backups "$data" | tail -n 1 | cut -d ' ' -f 1)
rm "$data/Veri.db" "$data/Ayar.db"
launch
box_says "$bin/ravikpro-tables restore $data $newest"
launcher_ends 1
no_main_window "tables gone"
[ ! -e "$data/Veri.db" ] && [ ! -e "$data/Ayar.db" ] || fail "empty tables were made beside the backups"

# The daily backup fails: said, and the program starts all the same.
"$bin/ravikpro-tables" restore "$data" "$newest" >/dev/null
rm -r "$data/Yedekler"
echo "not a folder" >"$data/Yedekler"
launch
box_says "Günlük yedek alınamadı"
main=$(wait_window "RavikPro 1.1")
wmctrl -i -c "$main"
launcher_ends 0
echo "PASS launcher_messages"
