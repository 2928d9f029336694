#!/bin/bash
# The package holds exactly the programs, the desktop entry, the icons, the manual pages and
# the Debian documents; declares what it needs; its programs are hardened and stripped; its
# manual pages render without a warning or a split word; and lintian finds no error and no
# warning.
set -euo pipefail
deb=$(ls "$1"/ravikpro_*.deb)
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="./usr/bin/ravikpro
./usr/bin/ravikpro-launch
./usr/bin/ravikpro-tables
./usr/share/applications/ravikpro.desktop
./usr/share/doc/ravikpro/changelog.gz
./usr/share/doc/ravikpro/copyright"
for size in 16 22 24 32 48 64 128 256; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x$size/apps/ravikpro.png"
done
expected+=$'\n'"./usr/share/icons/hicolor/scalable/apps/ravikpro.svg"
for page in ravikpro ravikpro-launch ravikpro-tables; do
    expected+=$'\n'"./usr/share/man/man1/$page.1.gz"
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$files" = "$(echo "$expected" | sort)" ] || fail "files differ:
$(diff <(echo "$expected" | sort) <(echo "$files") || true)"
dpkg-deb -c "$deb" | awk '$1 ~ /^-/ && $6 ~ /usr\/bin\// && $1 != "-rwxr-xr-x" {exit 1}' ||
    fail "a program is not executable"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {exit 1}' || fail "a file not owned by root"

depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6svg6 libsqlite3-0 libxlsxwriter4 libc6; do
    [[ ",$depends," =~ [,\ ]$need[\ ,\(] ]] || fail "Depends lacks $need: $depends"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/ravikpro.desktop" ||
        fail "the desktop entry does not validate"
fi
grep -qx 'Name\[tr\]=RavikPro\|Name=RavikPro' "$root/usr/share/applications/ravikpro.desktop"
grep -q '^Comment\[tr\]=Müşteri' "$root/usr/share/applications/ravikpro.desktop" ||
    fail "no Turkish comment"
grep -qx 'Categories=Office;' "$root/usr/share/applications/ravikpro.desktop" || fail "not in Office"
# Output is read whole before grep: grep -q stopping early would fail the pipe under pipefail.
for page in ravikpro ravikpro-launch ravikpro-tables; do
    gz=$root/usr/share/man/man1/$page.1.gz
    warnings=$(LC_ALL=C.UTF-8 man --warnings=all -l "$gz" 2>&1 >/dev/null) || fail "man $page failed"
    [ -z "$warnings" ] || fail "man $page warns: $warnings"
    for width in 40 60 80 120; do
        # groff's hyphen (U+2010) at a line end is a word it split.
        if grep -q $'\u2010$' <<<"$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$gz" 2>/dev/null)"; then
            fail "man $page splits a word at width $width"
        fi
    done
done
grep -q '^\.B ravikpro\\-tables import' <<<"$(zcat "$root/usr/share/man/man1/ravikpro-tables.1.gz")" ||
    fail "the manual page lacks import"

for program in ravikpro ravikpro-tables; do
    elf=$root/usr/bin/$program
    grep -q 'FLAGS.*BIND_NOW' <<<"$(readelf -d "$elf")" || fail "$program is not linked with -z now"
    grep -qE '\.comment|\.symtab|\.debug' <<<"$(readelf -S "$elf")" && fail "$program is not stripped"
done
# The verbs format their lines with fprintf, which _FORTIFY_SOURCE turns into its checked form.
grep -q ' __fprintf_chk@' <<<"$(readelf -W --dyn-syms "$root/usr/bin/ravikpro-tables")" ||
    fail "ravikpro-tables is not built with _FORTIFY_SOURCE"

lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
echo "package_files: ok"
