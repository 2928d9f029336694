# Runs the AT-SPI test $2 (a Python script) against the program, inside dbus-run-session: the
# accessibility bus of this private session, openbox, and the tables of a small shop.
. "$E2E_LIB" "$1"
script=$2
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus_pid=$!
trap 'kill "$bus_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

new_tables
# Birthdays well away from today, so that no reminder comes at start-up; one written short.
soon=$(date -d '+40 days' +%d.%m).1980
later=$(date -d '+41 days' +%-d.%-m).1975
/usr/bin/python3 - "$work/photo.bmp" <<'PY'
import struct, sys
w, h = 24, 32
row = bytes([40, 90, 200] * w)
pixels = row * h
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(header + info + pixels)
PY
sql Veri.db "INSERT INTO Veri (Isim, Tel1, DogumGunu, Resim) VALUES
    ('Ayşe Yılmaz', '0532 111 22 33', '$soon', readfile('$work/photo.bmp')),
    ('Berk Demir', '0212 444 55 66', NULL, NULL),
    ('Cem Öztürk', NULL, '$later', NULL);"
sql Ayar.db "UPDATE Ayar SET Aktif = 1, Gun = 0;"

# A system language other than Turkish: the program speaks Turkish all the same.
LANG=en_US.UTF-8 start_app
win=$(wait_window "RavikPro 1.1")
xdotool windowactivate --sync "$win"
WORK=$work SOON=$soon /usr/bin/python3 "$(dirname "$E2E_LIB")/$script" ||
    fail "$script"
wmctrl -c "RavikPro 1.1"
wait_exit
echo "PASS $script"
