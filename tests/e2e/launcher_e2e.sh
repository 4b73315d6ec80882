#!/usr/bin/env bash
# The launcher as a player starts it, on a virtual display against a reference portal:
# the start report before the window, the main page in the engine, the portal's notice in the
# corner, a second start bringing the first back, a pending update handed over to the update
# copy, a sign-in, and a portal that holds or delays its answers (the window shows all the same;
# the start report stays first).
#   launcher_e2e.sh BIN_FOLDER PORTAL_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2

source "$(dirname "$0")/../support/e2e_common.sh"

# The program folder also holds the launcher as the update copy.
prepare_launcher_run
cp "$bin/Orvix" "$program/Orvix_bak"

count() { grep -c "\"action\":\"$1\"" "$log" || true; }
line_of() { grep -n "\"action\":\"$1\"" "$log" | head -n 1 | cut -d: -f1; }
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { [ -z "$(visible_window "$1")" ]; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# The main window of this launcher (one of a launcher that just ended may linger a moment).
shown() { [ -n "$(xdotool search --onlyvisible --pid "$1" --name '^Orvix助手$' 2>/dev/null | head -n 1)" ]; }
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# A notification area on the display, as a desktop has one.
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.out" 2>&1 &
pids+=($!)
panel() { xdotool search --name '^panel$' 2>/dev/null | head -n 1; }
has_panel() { [ -n "$(panel)" ]; }
wait_for 90 has_panel || fail "no notification area: $(tail -n 5 "$work/trayer.out")"
tray_windows() { xwininfo -tree -id "$(panel)" | grep -c '^ *0x' || true; }
empty_tray=$(tray_windows)
tray_grown() { [ "$(tray_windows)" -gt "$empty_tray" ]; }

echo "first start"
"$program/Orvix" 2>"$work/first.err" &
first=$!
pids+=($first)
wait_for 90 shown "$first" || fail "no main window"
[ "$(count stat.start)" -eq 1 ] || fail "expected one start report, log: $(cat "$log")"
grep '"action":"stat.start"' "$log" | grep -q '"sign_ok":true' || fail "start report not signed"
[ "$(line_of stat.start)" -lt "$(line_of user.getConfig)" ] || fail "start report after the window's work"
wait_for 60 at_least user.gameServers 1 || fail "the main page was not loaded"
wait_for 30 tray_grown || fail "no icon in the notification area"

echo "the portal's notice shows in the corner; the player closes it"
wait_for 30 has_window "新服开启" || fail "no notice toast"
toast=$(visible_window "新服开启")
eval "$(xdotool getwindowgeometry --shell "$toast")"
[ "$WIDTH" -eq 250 ] && [ "$HEIGHT" -eq 180 ] && [ $((X + WIDTH)) -eq 1280 ] && [ $((Y + HEIGHT)) -le 800 ] \
  || fail "the toast is not in the bottom-right corner: $X,$Y ${WIDTH}x$HEIGHT"
xdotool mousemove $((X + 230)) $((Y + 10)) click 1   # its close button
wait_for 30 no_window "新服开启" || fail "the close button did not close the toast"
# The later starts run without notices, so that no toast covers what they click.
post_scenario '{"notices":[]}' || fail "the portal refused the scenario"

echo "hide, then a second start brings the window back"
window=$(visible_window "Orvix助手")
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 820)) $((Y + 10)) click 1   # the close button hides the window
wait_for 30 no_window "Orvix助手" || fail "the close button did not hide the window"
kill -0 "$first" 2>/dev/null || fail "the launcher ended when its window was hidden: $(grep -v '^ *\*' "$work/first.err" | tail -n 5)"
timeout 60 "$program/Orvix" 2>"$work/second.err" || fail "the second start did not end with status 0: $? $(tail -n 5 "$work/second.err")"
[ "$(count stat.start)" -eq 1 ] || fail "the second start sent a start report"
wait_for 30 has_window "Orvix助手" || fail "the first window did not come back"

echo "the notification area's menu ends the launcher"
# The launcher's icon: the window embedded in the panel under the program's name.
icon=$(xwininfo -tree -id "$(panel)" | grep '"Orvix"' | grep -o '0x[0-9a-f]*' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$icon")"
windows_before=$(windows_of "$first")
menu_open() { [ "$(windows_of "$first")" -gt "$windows_before" ]; }
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
wait_for 30 menu_open || fail "the notification area's menu did not open"
xdotool key Down Return   # the menu's first item, "关闭"
wait_for 30 ended "$first" || fail "the menu did not end the launcher"

echo "pending update: ask, then hand over to the update copy"
printf '[Version]\r\nUpdate=1\r\n' >Orvix.ini
"$program/Orvix" &
regular=$!
pids+=($regular)
wait_for 30 has_window "提示" || fail "no update question"
xdotool windowfocus --sync "$(visible_window "提示")" key Return
wait_for 30 ended "$regular" || fail "the regular launcher did not end"
wait_for 90 has_window "Orvix助手" || fail "the update copy shows no window"
pgrep -f "$program/Orvix_bak" >/dev/null || fail "the update copy is not running"
[ "$(count stat.start)" -eq 2 ] || fail "expected the update copy's start report only"
grep -q '^Update=1' Orvix.ini || fail "the pending flag was lost"
bak=$(pgrep -f "$program/Orvix_bak")
kill "$bak"
wait_for 30 ended "$bak" || fail "the update copy did not end"

echo "a player signs in through the login dialog"
rm -f Orvix.ini
pages_before=$(count user.gameServers)
"$program/Orvix" 2>/dev/null &
launcher=$!
pids+=($launcher)
# This launcher's own window: the update copy's may linger a moment after it ended.
# By its size: untitled windows of the launcher (the notice, the dialogs) carry its name too.
own_window() {
  local id WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --pid "$launcher" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
    if [ "${WIDTH:-0}" -eq 840 ] && [ "${HEIGHT:-0}" -eq 718 ]; then echo "$id"; return 0; fi
  done
  return 0
}
main_window=""
has_own_window() { main_window=$(own_window); [ -n "$main_window" ]; }
wait_for 90 has_own_window || fail "no main window"
# The signed-out view, with its sign-in button, is up once the guest page is asked for.
page_asked() { [ "$(count user.gameServers)" -gt "$pages_before" ]; }
wait_for 60 page_asked || fail "the signed-out page was not loaded"
# The login dialog: the launcher's window of 400 x 300 (it has no title to find it by).
dialog=""
dialog_open() {
  local id X Y WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --pid "$launcher" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    if [ "${WIDTH:-0}" -eq 400 ] && [ "${HEIGHT:-0}" -eq 300 ]; then dialog=$id; return 0; fi
  done
  return 1
}
# 登录, clicked again if a busy machine seems not to have taken the click (while the dialog is up
# a click reaches no button).
until=$((SECONDS + 60))
# The window is looked up again each time: under load its X window can be made anew after it
# first shows, and a click placed by the old one lands elsewhere.
until [ -n "$dialog" ] || [ $SECONDS -ge $until ]; do
  X="" Y=""
  has_own_window && eval "$(xdotool getwindowgeometry --shell "$main_window" 2>/dev/null)"
  [ -z "$X" ] || xdotool mousemove $((X + 167)) $((Y + 51)) click 1
  wait_for 10 dialog_open || true
done
[ -n "$dialog" ] || fail "the login dialog did not open"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dialog_x=$X dialog_y=$Y
xdotool mousemove $((dialog_x + 180)) $((dialog_y + 148)) click 1 type demo
xdotool mousemove $((dialog_x + 180)) $((dialog_y + 186)) click 1 type demo123
xdotool key Return
signed_in() { grep -q '^currentUser=demo' Orvix.ini 2>/dev/null; }
wait_for 30 signed_in || fail "the sign-in wrote no current user"
# The saved list is written right after the current user, key by key.
saved() { grep -q '^username=demo' Orvix.ini; }
wait_for 30 saved || fail "the account was not saved"
grep '"action":"user.login"' "$log" | tail -n 1 | grep -q 'userName=demo&password=demo123' \
  || fail "the sign-in did not send the typed name and password"
token_on_page() { grep '"action":"user.gameServers"' "$log" | tail -n 1 | grep -q 'ssid=[0-9a-f]'; }
wait_for 30 token_on_page || fail "the main page was not opened with the session token"
kill "$launcher"
wait_for 30 ended "$launcher" || fail "the launcher did not end"

# A second portal whose answers the script holds back (test control).
start_portal "$work/held.out" --port 0 --test-control --db "$work/held.db" --request-log "$work/held.log"
held_base=$portal_base
held_origin=$portal_origin
post_scenario() { post_json "$held_origin" "$1" "$2"; }  # post_scenario PATH BODY
held_count() { grep -c "\"action\":\"$1\"" "$work/held.log" 2>/dev/null || true; }
held_line() { grep -n "\"action\":\"$1\"" "$work/held.log" | head -n 1 | cut -d: -f1; }

echo "a portal that holds every answer: the window shows before any answer comes"
post_scenario /_test/scenario \
  '{"actions":{"stat.start":{"delay_ms":600000},"user.getConfig":{"delay_ms":600000},"user.login":{"delay_ms":600000}}}' \
  || fail "the holding scenario was refused"
printf '[UserInfo]\r\ncurrentUser=demo\r\nautoLogin=1\r\n' >Orvix.ini
ORVIX_API_BASE=$held_base ORVIX_API_TIMEOUT_MS=600000 "$program/Orvix" 2>/dev/null &
held=$!
pids+=($held)
wait_for 90 shown "$held" || fail "no main window while the portal holds its answers"
[ "$(held_count stat.start)" -eq 0 ] || fail "the start report was answered before the window showed"
kill "$held"
wait_for 30 ended "$held" || fail "the launcher waiting for answers did not end"

echo "a portal that answers after 3 s: the start report is still the first request"
post_scenario /_test/reset '{}' || fail "the reset was refused"
post_scenario /_test/scenario \
  '{"actions":{"stat.start":{"delay_ms":3000},"user.getConfig":{"delay_ms":3000}}}' \
  || fail "the slow scenario was refused"
: >"$work/held.log"
ORVIX_API_BASE=$held_base "$program/Orvix" 2>/dev/null &
late=$!
pids+=($late)
wait_for 90 shown "$late" || fail "no main window with a slow portal"
config_answered() { [ "$(held_count user.getConfig)" -ge 1 ]; }
wait_for 30 config_answered || fail "the configuration was never asked for"
[ "$(held_count stat.start)" -eq 1 ] || fail "expected one start report"
[ "$(held_line stat.start)" -lt "$(held_line user.getConfig)" ] || fail "the start report was not first"
kill "$late"
wait_for 30 ended "$late" || fail "the launcher did not end"
echo "PASS"
