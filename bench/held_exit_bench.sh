#!/usr/bin/env bash
# The end of a launcher whose exchange the portal holds: seconds from SIGTERM to the process's
# exit, first with nothing held (the baseline), then with the portal holding each named action
# for 60 s, and each against the baseline. One portal, one virtual display, the launcher signed
# out; every run starts afresh.
#   held_exit_bench.sh [--at-most SECONDS] BIN_FOLDER PORTAL_PROGRAM [ACTION...]
# With --at-most it is a test (tests/e2e): it fails when a held run took longer or ended with a
# status other than 0.
# Default actions: those of a signed-out start (the start report, the upgrade question, the
# configuration, the ads, the privilege icons), and "flash": a Flash movie whose download the
# portal holds, played by a privilege page that the first icon opens.
set -Eeuo pipefail
trap 'echo "held_exit_bench.sh: failed at line $LINENO" >&2' ERR
at_most=""
if [ "${1:-}" = --at-most ]; then
  at_most=$2
  shift 2
fi
bin=$(realpath "$1") portal_program=$(realpath "$2")
shift 2
actions=("$@")
[ ${#actions[@]} -gt 0 ] || actions=(stat.start stat.update user.getConfig stat.getAds user.getPrivileIco flash)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" ${at_most:+--at-most "$at_most"} "$bin" \
    "$portal_program" "${actions[@]}"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"$portal_program" --port 0 --db "$work/portal.db" --test-control >"$work/portal.out" &
until grep -q '^http://' "$work/portal.out" 2>/dev/null; do sleep 0.1; done
export ORVIX_API_BASE=$(head -n 1 "$work/portal.out")
origin=${ORVIX_API_BASE%/api/}
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache
mkdir -p "$work/run" "$work/config" "$work/cwd" && chmod 700 "$work/run"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/cwd"

control() { curl -sf -X POST "$origin/_test/$1" -d "${2:-}"; }
held() { control held | grep -o "\"held\":[0-9]*" | cut -d: -f2 || echo 0; }
now() { date +%s.%N; }

# The first privilege icon's page plays a movie that the portal holds.
flash_scenario() {
  local movie
  movie=$(printf %s "$origin/_test/hold?ms=60000" | sed 's/:/%3A/g; s|/|%2F|g; s/?/%3F/g; s/=/%3D/g')
  echo "{\"privileges\":[{\"type\":\"1\",\"img\":\"$origin/img/priv_1.png\",
    \"hover_img\":\"$origin/img/priv_1_hover.png\",\"title\":\"动画\",\"width\":\"476\",
    \"height\":\"297\",\"url\":\"$origin/pages/flash?autoplay=1&width=300&height=200&movie=$movie\"}]}"
}
main_window() { xdotool search --onlyvisible --pid "$1" --name '^Orvix助手$' 2>/dev/null | head -n 1 || true; }
# The first icon sits where the template's placeholder is (dialog units 101, 46 at 7 x 15).
click_first_icon() {
  local X="" Y="" WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 191)) $((Y + 101)) click 1
}

# Starts a launcher, waits until the portal holds one of its exchanges (or, with no action, until
# its window shows), ends it with SIGTERM; prints "<seconds> <status>".
end_run() {  # end_run [ACTION]
  control reset >/dev/null
  case "${1:-}" in
    "") ;;
    flash) control scenario "$(flash_scenario)" >/dev/null ;;
    *) control scenario "{\"actions\":{\"$1\":{\"delay_ms\":60000}}}" >/dev/null ;;
  esac
  local before
  before=$(held)
  "$bin/Orvix" 2>>"$work/launcher.err" &
  local launcher=$! until=$((SECONDS + 90)) window=""
  if [ -z "${1:-}" ] || [ "$1" = flash ]; then
    until [ -n "$window" ] || [ $SECONDS -ge $until ]; do
      window=$(main_window "$launcher")
      sleep 0.2
    done
  fi
  if [ "${1:-}" = flash ]; then
    sleep 3  # the icons' pictures
    click_first_icon "$window"
  fi
  if [ -n "${1:-}" ]; then
    until [ "$(held)" -gt "$before" ] || [ $SECONDS -ge $until ]; do sleep 0.1; done
  fi
  sleep 1
  local start status=0
  start=$(now)
  kill -TERM "$launcher"
  wait "$launcher" || status=$?
  echo "$(echo "$(now) - $start" | bc -l) $status"
}

failed=0
read -r baseline status < <(end_run)
printf '%-30s %7.2f s  status %s\n' "nothing held" "$baseline" "$status"
for action in "${actions[@]}"; do
  read -r seconds status < <(end_run "$action")
  printf '%-30s %7.2f s  status %s  %6.1fx\n' "$action held 60 s" "$seconds" "$status" \
    "$(echo "$seconds / $baseline" | bc -l)"
  if [ -n "$at_most" ] && { [ "$status" -ne 0 ] || [ "$(echo "$seconds > $at_most" | bc)" -eq 1 ]; }; then
    echo "FAIL: with $action held the launcher took over $at_most s or did not end with 0" >&2
    failed=1
  fi
done
exit $failed
