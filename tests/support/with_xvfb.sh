#!/usr/bin/env bash
# Runs a command on a virtual display of its own. Xvfb picks a free display number itself
# (-displayfd), so tests started at the same time never end up on one display, as two
# `xvfb-run -a` started together can.
#   with_xvfb.sh COMMAND...
set -uo pipefail
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$number"' EXIT
until grep -q '^[0-9]' "$number"; do
  kill -0 $xvfb 2>/dev/null || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
export DISPLAY=:$(head -n 1 "$number")
"$@"
