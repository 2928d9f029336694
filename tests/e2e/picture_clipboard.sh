# The picture box with the real clipboard: a stored icon (which the box cannot show) is neither
# cut nor copied, so the clipboard keeps its text and the icon stays stored; a pasted picture
# beyond the largest one shown is refused with an error that says so.
. "$E2E_LIB" "$1"
new_tables
printf '\0\0\1\0\1\0\20\20\0\0 an icon, long enough to be read' >"$work/icon.ico"
sql Veri.db "INSERT INTO Veri (Isim, Resim) VALUES ('Ali', readfile('$work/icon.ico'));"
sql Veri.db "INSERT INTO Veri (Isim) VALUES ('Can');"

# Closes the error boxes ("RavikPro") that come within a few seconds; prints the last text.
close_error_boxes() {
    local box quiet=0
    while [ "$quiet" -lt 3 ]; do
        box=$(xdotool search --onlyvisible --name '^RavikPro$' 2>/dev/null | head -1 || true)
        if [ -z "$box" ]; then
            quiet=$((quiet + 1))
            sleep 1
            continue
        fi
        quiet=0
        xdotool windowactivate --sync "$box"
        xdotool key Return
        sleep 0.5
    done
}

start_app
close_error_boxes # the icon cannot be shown: reported as the table opens and as the scan starts
win=$(wait_window "RavikPro 1.1")
# The scan leaves the last customer current: back to Ali in the list, whose box shows empty.
xdotool windowactivate --sync "$win"
xdotool key Home
close_error_boxes
click_page "$win" 420 80
printf 'before' | xclip -selection clipboard
xdotool windowactivate --sync "$win"
xdotool key ctrl+x ctrl+c ctrl+s
sleep 0.5
[ "$(xclip -o -selection clipboard)" = "before" ] || fail "the clipboard changed"

# An 8200 x 8200 picture: 269 MB once decoded, a few kilobytes as a PNG.
python3 - "$work/huge.png" <<'PY'
import struct, sys, zlib
side = 8200
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = (b"\0" + b"\xff" * (side * 3)) * side
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY
xclip -selection clipboard -t image/png -i "$work/huge.png"
xdotool windowactivate --sync "$win"
xdotool key ctrl+v
box=$(wait_window RavikPro) # the error box: "The picture is too large: ..."
xdotool windowactivate --sync "$box"
xdotool key Return
sleep 0.5
wmctrl -c "RavikPro 1.1"
wait_exit
sql Veri.db "SELECT writefile('$work/stored.bin', Resim) FROM Veri WHERE Isim = 'Ali';" >/dev/null
cmp -s "$work/icon.ico" "$work/stored.bin" || fail "the stored icon changed"
echo "PASS picture_clipboard"
