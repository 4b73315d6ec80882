#!/usr/bin/env bash
# Runs a command on a virtual display of its own and, when it ends, ends whatever it left running.
#   with_xvfb.sh COMMAND...
# The screen is 1280 x 800 x 24 unless ORVIX_XVFB_SCREEN gives another.
# The display is one no other server holds: numbers start high and differ per run (the low ones
# may belong to a server of another session, reachable through the abstract socket even when
# this machine's lock file is free), the display carries a fresh cookie, and it counts as ours
# only once a client has been let in with that cookie.
set -uo pipefail
work=$(mktemp -d)
xvfb=""
group=""
stop() {
  local pid=$1
  kill "$pid" 2>/dev/null || return 0
  timeout 10 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
cleanup() {
  # The command ran as a process group of its own: a launcher, its web engine or a panel it left
  # behind goes with it.
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" 2>/dev/null
    local until=$((SECONDS + 10))
    while kill -0 -- "-$group" 2>/dev/null && [ $SECONDS -lt $until ]; do sleep 0.1; done
    kill -KILL -- "-$group" 2>/dev/null
  fi
  [ -z "$xvfb" ] || stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
cookie=$(mcookie)
ours() { xdpyinfo -display ":$1" >/dev/null 2>&1; }
number=$((200 + $$ % 700))
for attempt in $(seq 1 20); do
  number=$((number + 1))
  [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ] || continue
  xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
  # -noreset: the server would otherwise reset, refusing clients meanwhile, each time its last
  # client leaves (the check below is one).
  Xvfb ":$number" -screen 0 "${ORVIX_XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset -auth "$XAUTHORITY" \
    2>"$work/xvfb.err" &
  xvfb=$!
  until=$((SECONDS + 30))
  until ours "$number"; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ $SECONDS -ge $until ]; then
      stop "$xvfb"
      xvfb=""
      break
    fi
    sleep 0.1
  done
  [ -z "$xvfb" ] || break
done
[ -n "$xvfb" ] || { echo "with_xvfb: no display could be started: $(tail -n 3 "$work/xvfb.err")" >&2; exit 1; }
export DISPLAY=:$number

setsid "$@" &
group=$!
wait "$group"
