#!/usr/bin/env bash
# A crash on record: the real launcher, its window up against a reference portal, is sent SIGSEGV.
# It must die of that signal (so the desktop's crash handling sees it) after writing the crash
# and a backtrace into its log; the next start must say in the log that the last run crashed, and
# end in order on SIGTERM.
#   crash_e2e.sh BIN_FOLDER PORTAL_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2

source "$(dirname "$0")/../support/e2e_common.sh"
fail() {
  reported=1
  echo "FAIL: $*" >&2
  tail -n 30 "$orvix_log" >&2 2>/dev/null || true
  exit 1
}

prepare_launcher_run
orvix_log=$XDG_STATE_HOME/orvix/orvix.log
ended() { ! kill -0 "$1" 2>/dev/null; }
window_up() { [ -n "$(xdotool search --onlyvisible --pid "$launcher" 2>/dev/null)" ]; }
logged() { grep -qF -- "$1" "$orvix_log" 2>/dev/null; }
start_launcher() {
  "$program/Orvix" 2>>"$work/launcher.err" &
  launcher=$!
  pids+=($launcher)
  wait_for 90 window_up || fail "the launcher's window did not show"
}

start_launcher
wait_for 60 logged "INFO  web: page loaded: " || fail "the page did not load"
crashed=$launcher
kill -SEGV "$crashed"
wait_for 20 ended "$crashed" || fail "the launcher did not die of SIGSEGV"
status=0
wait "$crashed" || status=$?
[ "$status" -eq $((128 + 11)) ] || fail "the launcher ended with status $status, not by SIGSEGV"

header="ERROR crash: SIGSEGV (signal 11), backtrace:"
logged "$header" || fail "no crash line in the log"
# The frames follow the line: the launcher's own and the C library's at least.
frames=$(sed -n "/$header/,\$p" "$orvix_log" | tail -n +2)
grep -q '^/.*Orvix(.*) *\[0x[0-9a-f]*\]$' <<<"$frames" || fail "no frame of the launcher in the backtrace"
grep -q 'libc\.so' <<<"$frames" || fail "no frame of the C library in the backtrace"
[ -f "$XDG_STATE_HOME/orvix/crashed" ] || fail "the crash left no mark"

start_launcher
logged "WARN  program: the last run ended in a crash (SIGSEGV)" ||
  fail "the next start did not note the crash"
[ ! -e "$XDG_STATE_HOME/orvix/crashed" ] || fail "the crash mark was not taken"
kill -TERM "$launcher"
wait_for 30 ended "$launcher" || fail "the launcher did not end on SIGTERM"
logged "INFO  program: end: the session ends" || fail "the end was not logged"
[ "$(grep -c 'the last run ended in a crash' "$orvix_log")" -eq 1 ] ||
  fail "an orderly end was taken for a crash"
echo PASS
