# A folder without tables, and folders with hostile table files: one error box each, exit code 0
# after Enter, the main window never shown, no file created or changed.
. "$E2E_LIB" "$1"

# Names, sizes, times and contents of what is in $work.
snapshot() {
    (cd "$work" && find . -exec stat -c '%n %s %Y' {} + | sort && md5sum Veri.db Ayar.db 2>/dev/null) || true
}

# Starts the program in $work, answers its one error box, checks it ended cleanly.
refused_start() {
    local what=$1 before after
    before=$(snapshot)
    start_app
    local box
    box=$(wait_window RavikPro)
    sleep 0.5
    [ "$(xdotool search --onlyvisible --name '^RavikPro' | wc -l)" -eq 1 ] || fail "$what: more than one window"
    xdotool search --onlyvisible --name '^RavikPro 1.1$' >/dev/null 2>&1 && fail "$what: the main window showed"
    xdotool windowactivate --sync "$box" key Return
    wait_exit
    after=$(snapshot)
    [ "$before" = "$after" ] || fail "$what: files changed"
}

refused_start "no tables"
[ -z "$(ls -A "$work")" ] || fail "files were created: $(ls -A "$work")"

new_tables
head -c 3000 /dev/urandom >"$work/Veri.db"
refused_start "random bytes"

rm "$work/Veri.db" && mkdir "$work/Veri.db"
refused_start "a folder named Veri.db"

rmdir "$work/Veri.db" && ln -s "$work/loop" "$work/Veri.db" && ln -s "$work/Veri.db" "$work/loop"
refused_start "a symlink loop"

rm "$work/Veri.db" "$work/loop" && : >"$work/Veri.db"
refused_start "zero bytes"
echo "PASS startup_failure"
