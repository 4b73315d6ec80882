#!/usr/bin/env bash
# Sets up a fresh machine, builds the ci preset (warnings are errors) and runs every test.
# Tests that need windows get a virtual display when there is no real one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
jobs=$(nproc)
if [ -n "${DISPLAY:-}" ]; then
  exec ctest --preset ci -j "$jobs"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" ctest --preset ci -j "$jobs"
