# What every whole-program run starts with; sourced by the scripts under tests/e2e and
# tests/packaging after `set -Eeuo pipefail`. Gives: a work folder ($work) removed at the end,
# `pids` (every process added is ended at the end, after stop_wait seconds with KILL; 10 unless
# set before), time-limited xdotool and xwininfo, `fail` and `wait_for`.
work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  [ $status -eq 0 ] || [ -n "${reported:-}" ] ||
    echo "FAIL: stopped at $failed_at (status $status)" >&2
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    timeout "${stop_wait:-10}" tail --pid="$pid" -f /dev/null 2>/dev/null ||
      kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
# X tools wait on the server; none may hold the test up for good.
xdotool_program=$(type -P xdotool) xwininfo_program=$(type -P xwininfo)
xdotool() { timeout 10 "$xdotool_program" "$@"; }
xwininfo() { timeout 10 "$xwininfo_program" "$@"; }
trap cleanup EXIT
# A command that fails outside a check still names itself.
failed_at="?"
trap 'failed_at="line $LINENO: $BASH_COMMAND"' ERR
fail() { reported=1; echo "FAIL: $*" >&2; exit 1; }
wait_for() {  # wait_for SECONDS COMMAND... (the command runs afresh each time)
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}
