#!/bin/bash
# Runs a command on an X display of its own (Xvfb, 1280x1024, 24 bits). Xvfb picks a free
# display number itself and says which (-displayfd), so two test runs on one machine, or a test
# beside another X program, never race for one as `xvfb-run -a` does.
set -euo pipefail
said=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$said" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$said"' EXIT
number=""
for _ in $(seq 200); do
    number=$(head -n 1 "$said")
    [ -n "$number" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$number" ]; then
    echo "display.sh: Xvfb did not start" >&2
    exit 1
fi
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
