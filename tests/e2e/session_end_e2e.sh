#!/usr/bin/env bash
# The session's end with the real launcher, on a virtual display against a reference portal: a
# player signs in and sets a server reminder, and the launcher is ended by SIGTERM (what a logout
# sends), then by SIGHUP with a menu open, then by SIGINT with a dialog open. Each time it must
# end on its own within a few seconds with status 0, the reminders of that run must be in
# Orvix.ini, and the account's web session (the portal's cookie) must be on disk and come back
# with the next start.
#   session_end_e2e.sh BIN_FOLDER PORTAL_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2

source "$(dirname "$0")/../support/e2e_common.sh"
# A failed step also tells what the launcher said and, with SESSION_END_SHOT, what the screen showed.
fail() {
  reported=1
  echo "FAIL: $*" >&2
  grep -v '^ *\*' "$work/launcher.err" 2>/dev/null | tail -n 5 >&2
  [ -z "${SESSION_END_SHOT:-}" ] || import -window root "$SESSION_END_SHOT" 2>/dev/null || true
  exit 1
}

prepare_launcher_run

# Two servers open tomorrow, so that their lines offer a reminder whatever the hour; no notice
# toast covers the column.
post_scenario '{"notices": [], "servers": [
  {"gamename": "神域传说", "name": "双线1服", "id": "end-1", "site": "", "quhao": "1",
   "fuwuqi": "S1", "open_at": {"day": 1, "time": "10:00"}},
  {"gamename": "龙城霸业", "name": "双线2服", "id": "end-2", "site": "", "quhao": "2",
   "fuwuqi": "S2", "open_at": {"day": 1, "time": "10:00"}}]}' \
  || fail "the portal refused the scenario"

mark() { wc -l <"$log"; }
since() { tail -n "+$(($1 + 1))" "$log"; }
page_signed_in_since() {
  since "$1" | grep '"action":"user.gameServers"' | grep -q 'ssid=[0-9a-f]'
}
page_cookie_since() {
  since "$1" | grep '"action":"user.gameServers"' | grep 'ssid=[0-9a-f]' | head -n 1 |
    grep -o 'orvix_visitor=[^";]*' | head -n 1 || true
}
ini_has() { grep -q "$1" Orvix.ini 2>/dev/null; }
stored_reminders() { tr -d '\r' <Orvix.ini | sed -n 's/^RemindServerID=//p'; }
ended() { ! kill -0 "$1" 2>/dev/null; }

window_sized() {  # window_sized PID WIDTH HEIGHT
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    local WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# Template places in pixels (dialog units scaled by the font's base units, halves up).
scale() { echo $(((2 * $1 * $2 + $3) / (2 * $3))); }
centre() {  # centre CX CY X Y W H
  local left top width height
  left=$(scale "$3" "$1" 4) width=$(scale "$5" "$1" 4)
  top=$(scale "$4" "$2" 8) height=$(scale "$6" "$2" 8)
  echo "$((left + width / 2)) $((top + height / 2))"
}
login_password=$(centre 6 13 64 107 123 18)
login_auto=$(centre 6 13 166 130 41 14)
sign_in_button=$(centre 7 15 60 19 70 16)
account_menu_button=$(centre 7 15 135 14 13 11)
server_button() {  # server_button LINE -> "X Y W H" inside the main window
  local left top width height
  left=$(scale 347 7 4) width=$(scale 131 7 4)
  top=$(scale 82 15 8) height=$(scale 12 15 8)
  echo "$((left + width - 50 + 18)) $((top + height + 5 + 25 * $1)) 20 20"
}
middle() { set -- $1; echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"; }

launcher=""
main_window=""
click_in() {  # click_in WINDOW "X Y"
  local X="" Y="" WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  [ -n "$X" ] || fail "no window to click in ($1)"
  set -- $2
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
grab() {  # grab "X Y W H" FILE: a part of the main window as the screen shows it
  local X="" Y="" WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$main_window" 2>/dev/null)"
  [ -n "$X" ] || return 1
  set -- $1 "$2"
  import -window root -crop "${3}x${4}+$((X + $1))+$((Y + $2))" +repage "$5" 2>/dev/null
}
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
drawn() { [ "$(identify -format '%k' "$1" 2>/dev/null)" -gt 1 ] 2>/dev/null; }
line_drawn() { grab "$(server_button "$1")" "$work/line-$1.png" && drawn "$work/line-$1.png"; }

start_launcher() {
  "$program/Orvix" 2>>"$work/launcher.err" &
  launcher=$!
  pids+=($launcher)
  own_window() { main_window=$(window_sized "$launcher" 840 718); }
  wait_for 90 own_window || fail "no main window: $(grep -v '^ *\*' "$work/launcher.err" | tail -n 5)"
}
# Clicks a server line's button and waits for its picture to change.
toggle_reminder() {  # toggle_reminder LINE
  wait_for 60 line_drawn "$1" || fail "the server column shows no button on line $1"
  xdotool mousemove 1279 0
  sleep 0.5
  grab "$(server_button "$1")" "$work/before.png"
  click_in "$main_window" "$(middle "$(server_button "$1")")"
  xdotool mousemove 1279 0
  changed() {
    grab "$(server_button "$1")" "$work/after.png" &&
      [ "$(pixels_apart "$work/before.png" "$work/after.png")" -gt 20 ] 2>/dev/null
  }
  wait_for 30 changed "$1" || fail "the button of line $1 did not change"
}
# Sends the signal and waits for the launcher's own end; prints how long it took.
end_with() {  # end_with SIGNAL
  local started=$SECONDS status=0
  kill "-$1" "$launcher"
  wait_for 10 ended "$launcher" || fail "SIG$1 did not end the launcher within 10 s"
  wait "$launcher" || status=$?
  [ "$status" -eq 0 ] || fail "after SIG$1 the launcher ended with status $status"
  echo "  SIG$1: ended with status 0 in about $((SECONDS - started)) s"
}
profile=$work/data/orvix/profiles/$(printf demo | sha256sum | cut -d' ' -f1)

echo "sign in, set a reminder, SIGTERM"
start_launcher
wait_for 90 grep -q '"action":"user.gameServers"' "$log" || fail "the main page was not loaded"
until=$((SECONDS + 60)) dialog=""
until [ -n "$dialog" ] || [ $SECONDS -ge $until ]; do
  click_in "$main_window" "$sign_in_button"
  wait_for 10 window_sized "$launcher" 400 300 >/dev/null || true
  dialog=$(window_sized "$launcher" 400 300) || dialog=""
done
[ -n "$dialog" ] || fail "the login dialog did not open"
click_in "$dialog" "180 148"
xdotool type --delay 40 demo
click_in "$dialog" "$login_password"
xdotool type --delay 40 demo123
click_in "$dialog" "$login_auto"
before=$(mark)
xdotool key Return
wait_for 60 ini_has '^autoLogin=1' || fail "the sign-in did not keep the automatic sign-in"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open with the session"
# Ended while the page still loads, the engine drops the answer and the cookie it carries.
wait_for 60 page_loaded_since "$before" || fail "the page with the session did not finish loading"
toggle_reminder 0
end_with TERM
[ "$(stored_reminders)" = end-1 ] || fail "the reminder was not kept: '$(stored_reminders)'"
grep -aq orvix_visitor "$profile/storage/Cookies" 2>/dev/null ||
  fail "the account's cookies are not on disk: $(ls "$profile/storage" 2>&1 | tr '\n' ' ')"

echo "start again: the session comes back; another reminder, a menu open, SIGHUP"
before=$(mark)
start_launcher
wait_for 90 page_signed_in_since "$before" || fail "no automatic sign-in"
[ -n "$(page_cookie_since "$before")" ] || fail "the account's web session did not come back"
toggle_reminder 1
windows_then=$(windows_of "$launcher")
click_in "$main_window" "$account_menu_button"
menu_open() { [ "$(windows_of "$launcher")" -gt "$windows_then" ]; }
wait_for 20 menu_open || fail "the account menu did not open"
end_with HUP
[ "$(stored_reminders)" = end-1,end-2 ] || fail "the reminders were not kept: '$(stored_reminders)'"

echo "start again: one reminder cleared, a dialog open, SIGINT"
before=$(mark)
start_launcher
wait_for 90 page_signed_in_since "$before" || fail "no automatic sign-in"
toggle_reminder 0
windows_then=$(windows_of "$launcher")
click_in "$main_window" "$account_menu_button"
wait_for 20 menu_open || fail "the account menu did not open"
xdotool key Down Down Return   # 添加账号
wait_for 30 window_sized "$launcher" 260 260 >/dev/null || fail "the add-account dialog did not open"
end_with INT
[ "$(stored_reminders)" = end-2 ] || fail "the cleared reminder was kept: '$(stored_reminders)'"
echo "PASS"
