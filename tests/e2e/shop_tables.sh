# Tables a shop would have, dated from today (lib.sh's shop_tables holds fixed dates): several
# customers, one with a picture, telephones written in several ways, birthdays $1 and $2 days
# from today, one blank-padded 40 days away and one that does not read as a date. Reminders are
# off, so no box comes before the main window.
dated_shop_tables() {
    new_tables
    local soon later padded
    # Leap years, so that 29 February reads too.
    soon=$(date -d "+$1 days" +%d.%m).1984
    later=$(date -d "+$2 days" +%d.%m).1972
    padded=$(date -d "+40 days" '+%e.%_m').1988
    sql Ayar.db "UPDATE Ayar SET Aktif = 0;"
    sql Veri.db "INSERT INTO Veri (Isim, Tel1, Tel2, DogumGunu) VALUES
        ('Ayşe Yılmaz', '0532 111 22 33', NULL, '$later'),
        ('Mehmet Öztürk', '0212 555 44 33', NULL, '1980'),
        ('Şükrü Çelik', NULL, '0216 444 55 66', '$soon'),
        ('İpek Güneş', '+90 505 777 88 99', NULL, NULL);
      INSERT INTO Veri (Isim, Tel1, DogumGunu, Resim) VALUES ('Gül Kaya', '0312 222 11 00',
        '$padded', X'424D460000000000000036000000280000000200000002000000010018000000000010000000130B0000130B000000000000000000000000FF0000FF00000000FF0000FF0000');"
}

# The shop's tables, the program started on them and its main window, `$win`, focused.
open_shop() {
    dated_shop_tables 2 5
    open_main_window
}
