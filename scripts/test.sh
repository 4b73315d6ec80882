#!/usr/bin/env bash
# Sets up a fresh machine and runs every check: the format, the fuzz targets for a bounded time,
# the suites without the web engine under AddressSanitizer and UBSan, and last every test of the
# ci preset (optimised, warnings are errors), ending with CTest's summary. Tests that need
# windows get a virtual display when there is no real one.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=$(nproc)
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

echo "== Format"
./scripts/format.sh --check

echo "== Fuzz targets (clang, libFuzzer, ${ORVIX_FUZZ_SECONDS:-20} s each)"
cmake --preset fuzz -DORVIX_FUZZ_SECONDS="${ORVIX_FUZZ_SECONDS:-20}" >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -j "$jobs" --quiet

echo "== AddressSanitizer and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan --target orvix_sanitized_suites
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --preset asan -L sanitized -j "$jobs" --quiet

echo "== Every test"
cmake --preset ci >/dev/null
cmake --build --preset ci
if [ -n "${DISPLAY:-}" ]; then
  exec ctest --preset ci -j "$jobs"
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" ctest --preset ci -j "$jobs"
