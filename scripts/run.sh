#!/usr/bin/env bash
# Sets up a fresh machine, builds the launcher and the reference portal, starts the portal on a
# free loopback port with a demo account (demo / demo123) and runs the launcher against it.
# Without a display the launcher runs on a virtual one and a screenshot is saved to out/orvix.png.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev

build=build/dev
work=$(mktemp -d)
mkfifo "$work/portal.out"
"$build/portal/orvix-portal" --port 0 --demo --db "$work/portal.db" >"$work/portal.out" &
portal=$!
trap 'kill $portal 2>/dev/null; wait $portal 2>/dev/null; rm -rf "$work"' EXIT
exec 3<"$work/portal.out"
read -r base <&3
cat <&3 &
export ORVIX_API_BASE=$base
echo "Reference portal at $base"

launcher=$PWD/$build/bin/Orvix
if [ ! -x "$launcher" ]; then
  echo "The launcher is not built yet; the portal serves until Ctrl+C."
  wait $portal
  exit 0
fi
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -n "${DISPLAY:-}" ]; then
  (cd "$work" && "$launcher")
  exit 0
fi
mkdir -p out
command -v import >/dev/null || ./scripts/deps.sh --screenshots
export SHOT="$PWD/out/orvix.png"
(cd "$work" && xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$0" & app=$!
  sleep 12
  import -window root "$SHOT"
  kill $app; wait $app 2>/dev/null || true' "$launcher")
echo "Screenshot saved to out/orvix.png"
