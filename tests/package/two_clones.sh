#!/bin/bash
# Two fresh clones of one commit, at other paths and with other file times, give the same
# package byte for byte: nothing a build takes from its checkout (a path, a file's time, the
# order of a folder) reaches the package.
set -euo pipefail
root=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A source tree that is no git checkout (an unpacked archive) has no commit to clone.
if ! commit=$(git -c safe.directory="$root" -C "$root" rev-parse HEAD 2>/dev/null); then
    echo "package_two_clones: skipped: $root is not a git checkout"
    exit 77
fi
clones=("$work/a" "$work/elsewhere/a-longer-path/b")
for clone in "${clones[@]}"; do
    git -c safe.directory='*' clone --quiet --no-hardlinks "$root" "$clone"
    git -C "$clone" checkout --quiet --detach "$commit"
done
# The second as checked out long ago, its files not in checkout order.
find "${clones[1]}" -path "${clones[1]}/.git" -prune -o -exec touch -h -d '2001-02-03 04:05:06' {} +
debs=()
for clone in "${clones[@]}"; do
    start=$SECONDS
    debs+=("$(bash "$clone/scripts/package" "$clone/out")")
    echo "built $clone in $((SECONDS - start)) s"
done
if ! cmp "${debs[0]}" "${debs[1]}"; then
    for i in 0 1; do
        mkdir "$work/x$i" && dpkg-deb -R "${debs[$i]}" "$work/x$i"
        dpkg-deb -c "${debs[$i]}" >"$work/list$i"
    done
    fail "the packages of two clones of $commit differ:
$(diff "$work/list0" "$work/list1" | head -20)
$(diff -rq "$work/x0" "$work/x1" | head -20)"
fi
echo "package_two_clones: ok"
