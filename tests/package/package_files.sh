#!/bin/bash
# The package holds exactly the programs, the desktop entry, the icons, the manual page and
# the Debian documents; declares what it needs; and passes lintian when lintian is installed.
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
expected+=$'\n'"./usr/share/man/man1/ravikpro-tables.1.gz"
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
zcat "$root/usr/share/man/man1/ravikpro-tables.1.gz" | grep -q 'ravikpro-tables' ||
    fail "manual page unreadable"

# lintian is slow and large; CI machines without it skip this part.
if command -v lintian >/dev/null; then
    lintian --fail-on error --suppress-tags no-manual-page "$deb" || fail "lintian found errors"
else
    echo "lintian is not installed: skipped"
fi
echo "package_files: ok"
