#!/usr/bin/env bash
# Sets up a fresh machine and runs every check: the format, the fuzz targets for a bounded time,
# the suites without the web engine under AddressSanitizer and UBSan (both from one clang tree),
# and last every test of the ci preset (optimised, warnings are errors), ending with CTest's
# summary and the time each phase took. Tests that need windows get a virtual display when there
# is no real one.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

phases=()
phase_start=$SECONDS
phase() {
  local now=$SECONDS
  [ ${#phases[@]} -eq 0 ] || phases[-1]+=" $((now - phase_start))"
  phase_start=$now
  phases+=("$1")
  echo "== $1"
}
report() {
  local status=$?
  phases[-1]+=" $((SECONDS - phase_start))"
  echo "== Time per phase (s)"
  local entry
  for entry in "${phases[@]}"; do
    printf '  %6s  %s\n' "${entry##* }" "${entry% *}"
  done
  printf '  %6s  %s\n' "$SECONDS" "in all"
  # The run ends with CTest's summary, as before the timings.
  [ ! -s "$summary" ] || sed -n '/tests passed/,$p' "$summary"
  rm -f "$summary"
  exit "$status"
}
summary=$(mktemp)
trap report EXIT

phase "Dependencies"
./scripts/deps.sh

phase "Format"
./scripts/format.sh --check

phase "Fuzz targets and the suites without the web engine: build (clang, ASan, UBSan, libFuzzer)"
cmake --preset sanitized -DORVIX_FUZZ_SECONDS="${ORVIX_FUZZ_SECONDS:-20}" >/dev/null
cmake --build --preset sanitized

phase "Fuzz targets: run (${ORVIX_FUZZ_SECONDS:-20} s each)"
ctest --preset fuzz -j "$jobs" --quiet

phase "AddressSanitizer and UBSan: run"
ctest --preset sanitized -j $((2 * jobs)) --quiet

phase "Every test: build (ci preset)"
cmake --preset ci >/dev/null
cmake --build --preset ci

phase "Every test: run"
display=(xvfb-run -a -s "-screen 0 1280x800x24")
[ -z "${DISPLAY:-}" ] || display=()
# Most cases wait on a portal, a timer or a window rather than the processor: two per core.
"${display[@]}" ctest --preset ci -j $((2 * jobs)) | tee "$summary"
