#!/usr/bin/env bash
# Sets up a fresh machine and runs every check: the format, each fuzz target over its whole
# corpus and the suites without the web engine under AddressSanitizer and UBSan (both from one
# clang tree), and last every test of the ci preset (optimised, warnings are errors), ending with
# CTest's summary and the time each phase took, on the clock and in processor seconds (the
# processes it waited for). Tests that need windows get a virtual display when there is no real
# one. Fuzzing for time is scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# Sets cpu to the processor seconds of every process this script has waited for so far (user and
# system), as `times` in this shell itself tells them: a subshell would see only its own.
cpu_file=$(mktemp)
read_cpu() {
  times >"$cpu_file"
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/);
                       printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$cpu_file")
}
phases=()
phase_start=$SECONDS
cpu=0
phase_cpu=0
close_phase() {
  read_cpu
  phases[-1]+=" $((SECONDS - phase_start)) $((cpu - phase_cpu))"
  phase_start=$SECONDS
  phase_cpu=$cpu
}
phase() {
  [ ${#phases[@]} -eq 0 ] || close_phase
  phases+=("$1")
  echo "== $1"
}
report() {
  local status=$?
  close_phase
  echo "== Time per phase (s: on the clock, processor)"
  local entry rest
  for entry in "${phases[@]}"; do
    rest=${entry% * *}
    set -- ${entry#"$rest" }
    printf '  %6s %6s  %s\n' "$1" "$2" "$rest"
  done
  printf '  %6s %6s  %s\n' "$SECONDS" "$cpu" "in all"
  # The run ends with CTest's summary, as before the timings.
  [ ! -s "$summary" ] || sed -n '/tests passed/,$p' "$summary"
  rm -f "$summary" "$cpu_file"
  exit "$status"
}
summary=$(mktemp)
trap report EXIT

phase "Dependencies"
./scripts/deps.sh

phase "Format"
./scripts/format.sh --check

phase "Fuzz targets and the suites without the web engine: build (clang, ASan, UBSan, libFuzzer)"
cmake --preset sanitized >/dev/null
cmake --build --preset sanitized

phase "Fuzz targets over their corpora, the suites without the web engine: run (ASan, UBSan)"
ctest --preset sanitized -j $((2 * jobs)) --quiet

phase "Every test: build (ci preset)"
cmake --preset ci >/dev/null
cmake --build --preset ci

phase "Every test: run"
display=(xvfb-run -a -s "-screen 0 1280x800x24")
[ -z "${DISPLAY:-}" ] || display=()
# Most cases wait on a portal, a timer or a window rather than the processor: two per core.
"${display[@]}" ctest --preset ci -j $((2 * jobs)) | tee "$summary"
