# Two copies on a shop's table, and customers A deletes while B uses them:
# - B has "Alacaklar" open: Enter on the deleted debtor is refused aloud, the list stays, and
#   B's card is still the customer it showed;
# - B shows the customer: B's click on "Sil" (the click that also brings B forward) and F8 are
#   refused aloud; typing into B's card and "Kaydet" store nothing; the customer now at that
#   place is never deleted or written. B then moves on, and the next customer takes typing.
. "$E2E_LIB" "$1"
shop_tables
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu, Ucret) VALUES
    ('İsmail Şahin', '0533 222 11 00', '31.12.1970', 400),
    ('Zeynep Kaya', '0542 333 44 55', '01.01.2000', NULL),
    ('Ömer Çelik', NULL, NULL, 75);"
start_two_copies
trap 'kill $a_pid $b_pid 2>/dev/null || true; cleanup' EXIT
rows() { sql Veri.db "SELECT Isim || '=' || ifnull(Adres, '') || '=' || ifnull(Alinan, '')
                      FROM Veri ORDER BY Id;"; }
shows() {
    click_page "$1" 66 34
    [ "$(copy_focused)" = "$2" ] || fail "$3: the card is not $2's"
}
# Deletes customer $2, in row $1 in A, answering A's question; the delete is written once the
# question has gone, so the table is watched for it.
delete_in_a() {
    select_row "$a" "$1"
    click_in "$a" 129 20
    local question
    question=$(wait_window Mesaj)
    xdotool windowactivate --sync "$question" key Return
    wait_gone Mesaj "A's question stayed open"
    for _ in $(seq 100); do
        rows | grep -q "^$2=" || return 0
        sleep 0.1
    done
    fail "A did not delete $2"
}
refused() {
    refused_aloud "$1"
    [ "$(rows)" = "$expected" ] || fail "$1 changed the table: $(rows)"
}

# "Alacaklar" open in B, İsmail Şahin's 400 first; A deletes him meanwhile.
select_row "$b" 0
xdotool key F9
list=$(wait_window Alacaklar)
delete_in_a 4 "İsmail Şahin"
expected=$(rows)
xdotool windowactivate --sync "$list" key Return
refused "Enter on a debtor deleted meanwhile"
xdotool search --onlyvisible --name '^Alacaklar$' >/dev/null || fail "the list closed"
xdotool windowactivate --sync "$list" key Escape
wait_gone Alacaklar "Escape left the list open"
shows "$b" "Ayşe Yılmaz" "after the list"

# B shows Zeynep Kaya; A deletes her.
select_row "$b" 4
shows "$b" "Zeynep Kaya" "before A's delete"
delete_in_a 4 "Zeynep Kaya"
expected=$(rows)
click_in "$b" 129 20
refused "Sil in B"
xdotool windowactivate --sync "$b" key F8
refused "F8 in B"

# Typing into the card, on two pages, and Kaydet: nothing stored anywhere, no box. The notice
# above the pages moves them down.
notice=34
click_page "$b" 66 $((100 + notice))                   # "1. Adres"
xdotool type --delay 30 "Kat 2 Daire 5"
click_in "$b" 453 20
no_error_box "typing into a deleted customer's address"
[ -n "${E2E_LOOK:-}" ] && import -window root "$E2E_LOOK.adres.png"
click_page "$b" 338 $((notice - 20))                   # the "Ücret" tab
click_page "$b" 421 $((80 + notice))                   # "Alınan"
xdotool type --delay 30 "400"
xdotool key ctrl+s
sleep 0.5
[ -n "${E2E_LOOK:-}" ] && import -window root "$E2E_LOOK.ucret.png"
[ "$(rows)" = "$expected" ] || fail "the typing was stored: $(rows)"
click_page "$b" 58 $((notice - 20))                    # back to "Genel Bilgiler"

# Moving on in the list: the next customer, who takes typing as usual.
click_in "$b" 60 76
xdotool key ctrl+Home Down Down Down Down
sleep 0.3
shows "$b" "Ömer Çelik" "after moving on"
click_page "$b" 66 100
xdotool type --delay 30 "Moda"
click_in "$b" 453 20
no_error_box "saving the next customer"
[ "$(sql Veri.db "SELECT Adres FROM Veri WHERE Isim = 'Ömer Çelik';")" = "Moda" ] ||
    fail "the next customer's address: $(rows)"
wmctrl -i -c "$a"
wmctrl -i -c "$b"
app_pid=$a_pid
wait_exit
echo "PASS deleted_elsewhere"
