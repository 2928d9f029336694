#!/bin/bash
# Two builds of one commit give the same package byte for byte: the programs relinked and the
# compressed documents made anew, at a later time, then packed again; the artwork with other file
# times, as another clone of the commit has them.
set -euo pipefail
root=$1 first=$(ls "$2"/ravikpro_*.deb) again=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -f "$root"/build-release/bin/ravikpro "$root"/build-release/bin/ravikpro-tables \
    "$root"/build-release/packaging/*.gz
find "$root/resources" -type f -exec touch {} +
second=$(bash "$root/scripts/package" "$again")
cmp "$first" "$second" || fail "the package differs: $(cd "$again" && diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") | head -20)"
echo "package_reproducible: ok"
