# The desktop session's logout (XSMP, from a session manager of the tests' own): the program
# stores what is being typed when asked to save, and ends when told to, in every state: with a
# customer being typed, during the start-up reminders (before its main loop runs), and over the
# box of a save another program made stale, whose typing goes to a recovery file.
. "$E2E_LIB" "$1"
shop_tables
keep_shop

mkfifo "$work/sm.in"
exec 3<>"$work/sm.in"
"$bin/session_manager" <"$work/sm.in" >"$work/sm.out" 2>"$work/sm.err" &
sm_pid=$!
trap 'kill "$sm_pid" 2>/dev/null || true; cleanup' EXIT
# Waits up to 15 s for line $1 in what the session manager said since mark $2.
sm_said() {
    for _ in $(seq 150); do
        tail -n +"$2" "$work/sm.out" | grep -qx "$1" && return 0
        sleep 0.1
    done
    fail "the session manager never said '$1': $(cat "$work/sm.out" "$work/sm.err")"
}
sm_said 'SESSION_MANAGER=.*' 1
export SESSION_MANAGER
SESSION_MANAGER=$(head -1 "$work/sm.out" | cut -d= -f2-)

# Starts the program in the session; it is ready once it has saved the first time.
start_in_session() {
    mark=$(($(wc -l <"$work/sm.out") + 1))
    start_app
    sm_said ready "$mark"
}
# A logout: the program saves as asked ("saved 1"), then ends within 5 s with status 0.
logout_ends() {
    mark=$(($(wc -l <"$work/sm.out") + 1))
    echo logout >&3
    sm_said "saved 1" "$mark"
    wait_exit 5 "$1, a logout"
}

# A customer being typed: stored by the save, before the program is told to end.
fresh_shop
start_in_session
type_into_first
mark=$(($(wc -l <"$work/sm.out") + 1))
echo save >&3
sm_said "saved 1" "$mark"
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz Hanim" ] ||
    fail "the session's save did not store the typing"
kill -0 "$app_pid" 2>/dev/null || fail "a save alone ended the program"
xdotool type --delay 30 "m"
logout_ends "a customer being typed"
[ "$(sql Veri.db "SELECT Isim FROM Veri WHERE Id = 1;")" = "Ayşe Yılmaz Hanimm" ] ||
    fail "the logout did not store the typing"
[ -z "$(recovery_files)" ] || fail "a stored typing went to a recovery file"

# The start-up reminders: the program ends, and its main window never opens.
fresh_shop
sql Veri.db "UPDATE Veri SET DogumGunu = '$(date -d '+3 days' +%d.%m).1980' WHERE Isim = 'Eski1';"
sql Ayar.db "UPDATE Ayar SET Aktif = 1, Gun = 3;"
start_in_session
wait_window "Hatırlatıcı" >/dev/null
logout_ends "the start-up reminders"
no_main_window "a logout during the reminders"

# A save refused because another program changed the customer meanwhile, its box open: the
# typing goes to a recovery file, and the other program's change stays.
fresh_shop
start_in_session
type_into_first
sql Veri.db "UPDATE Veri SET Tel1 = '0212 999 99 99' WHERE Id = 1;"
xdotool key ctrl+s
wait_window RavikPro >/dev/null
logout_ends "the box of a refused save"
[ "$(sql Veri.db "SELECT Isim || '|' || Tel1 FROM Veri WHERE Id = 1;")" = \
    "Ayşe Yılmaz|0212 999 99 99" ] || fail "the other program's change was overwritten"
kept=$(recovery_files)
[ "$(echo "$kept" | grep -c .)" = 1 ] || fail "recovery files after a refused save: $kept"
grep -qx "Isim: Ayşe Yılmaz Hanim" "$kept" || fail "the recovery file holds: $(cat "$kept")"
echo "PASS logout"
