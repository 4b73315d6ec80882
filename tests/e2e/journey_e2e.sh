#!/usr/bin/env bash
# A player's whole journey with the real launcher, on a virtual display with a notification
# area, against a reference portal: each step is driven with the pointer and keys as a player
# would, waits for what the player would see happen (a window, a request at the portal, a line in
# Orvix.ini) and leaves a screenshot in OUT_FOLDER. The first step that does not happen fails
# the run, named.
#   journey_e2e.sh BIN_FOLDER PORTAL_PROGRAM OUT_FOLDER CLOSE_WINDOW_PROGRAM
set -euo pipefail
bin=$1
portal_program=$2
out=$3
close_window=$4

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
step_name="setting up"
fail() {
  echo "FAIL at step '$step_name': $*" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  cp "$work/requests.log" "$work/launcher.err" "$out/" 2>/dev/null || true
  exit 1
}
wait_for() {  # wait_for SECONDS COMMAND... (the command runs afresh each time)
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}

# Screenshots: numbered by step, taken once the screen has stopped changing (a page still
# drawing or a window still mapping would otherwise be caught half-way; a blinking caret is
# allowed for).
rm -rf "$out"
mkdir -p "$out"
shots=0
settled() {
  import -window root "$work/next.png" 2>/dev/null || return 1
  local changed
  changed=$(compare -metric AE "$work/last.png" "$work/next.png" null: 2>&1 || true)
  mv "$work/next.png" "$work/last.png"
  [ "${changed%% *}" -lt 100 ] 2>/dev/null
}
shot() {
  import -window root "$work/last.png" 2>/dev/null || true
  wait_for 15 settled || true  # an animation may never settle; the last frame is kept
  shots=$((shots + 1))
  cp "$work/last.png" "$out/$(printf '%02d' $shots)-$1.png"
}
step() {
  step_name=$1
  echo "step: $1"
}

# The program folder: the launcher and its skin, as installed.
program=$work/program
mkdir -p "$program" "$work/cwd" "$work/run" "$work/config"
chmod 700 "$work/run"
cp "$bin/Orvix" "$program/Orvix"
ln -s "$bin/Pic" "$program/Pic"
ln -s "$bin/res" "$program/res"
for picture in "$bin"/*.png; do ln -s "$picture" "$program/"; done

log=$work/requests.log
"$portal_program" --port 0 --demo --test-control --db "$work/portal.db" --request-log "$log" \
  >"$work/portal.out" &
pids+=($!)
wait_for 30 grep -q '^http://' "$work/portal.out" || fail "the portal did not start"
export ORVIX_API_BASE=$(head -n 1 "$work/portal.out")
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/cwd"

# Test control of the portal: a scenario posted over bash's own TCP.
portal_host=${ORVIX_API_BASE#http://}
portal_host=${portal_host%%/*}
post_scenario() {  # post_scenario BODY
  exec 3<>"/dev/tcp/${portal_host%:*}/${portal_host#*:}"
  printf 'POST /_test/scenario HTTP/1.1\r\nHost: %s\r\nContent-Type: application/json\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$portal_host" "$(printf %s "$1" | wc -c)" "$1" >&3
  local answer
  answer=$(cat <&3)
  exec 3<&-
  grep -q '"ok":true' <<<"$answer"
}

# The portal's log, read from a mark on: what the launcher asked since the player's last move.
mark() { wc -l <"$log"; }
since() { tail -n "+$(($1 + 1))" "$log"; }
asked_since() {  # asked_since MARK ACTION [PATTERN]
  since "$1" | grep "\"action\":\"$2\"" | grep -q -- "${3:-}"
}
page_since() {  # page_since MARK PATH [QUERY_PATTERN]
  since "$1" | grep '"action":""' | grep -F "\"path\":\"$2\"" | grep -q -- "${3:-}"
}
page_signed_in_since() { asked_since "$1" user.gameServers 'ssid=[0-9a-f]'; }
page_signed_out_since() { asked_since "$1" user.gameServers 'ssid=&\|ssid="'; }
ini_has() { grep -q "$1" Orvix.ini 2>/dev/null; }

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
no_window() { [ -z "$(visible_window "$1")" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# A window of the launcher with exactly this size (dialogs have no title to find them by).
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
has_window_sized() { window_sized "$@" >/dev/null; }
no_window_sized() { ! window_sized "$@" >/dev/null; }
window_list() { xdotool search --onlyvisible --pid "$launcher" 2>/dev/null | sort; }
# Waits for a window of the launcher that is not in the list given, prints it.
wait_new_window() {  # wait_new_window LIST
  local found=""
  appeared() { found=$(comm -13 <(echo "$1") <(window_list) | head -n 1); [ -n "$found" ]; }
  wait_for 60 appeared "$1" || return 1
  echo "$found"
}
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# Template places of the controls, in pixels: x, y, width and height in dialog units, each
# scaled on its own (across by the font's width / 4, down by its height / 8, rounded half up);
# the centre of the resulting rectangle.
scale() { echo $(((2 * $1 * $2 + $3) / (2 * $3))); }
centre() {  # centre CX CY X Y W H -> "X Y" inside the window
  local left top width height
  left=$(scale "$3" "$1" 4) width=$(scale "$5" "$1" 4)
  top=$(scale "$4" "$2" 8) height=$(scale "$6" "$2" 8)
  echo "$((left + width / 2)) $((top + height / 2))"
}
main_centre() { centre 7 15 "$@"; }    # the main window's 9-point template
dialog_centre() { centre 6 13 "$@"; }  # the account dialogs' 8-point template
click_in() {  # click_in WINDOW "X Y"
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  set -- $2
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
type_in() {  # type_in WINDOW "X Y" TEXT: click a field, then type
  click_in "$1" "$2"
  xdotool type --delay 40 "$3"
}

# The account dialogs' sizes (template size less the trimmed frame) and their controls.
login_size="400 300"
add_size="260 260"
register_size="400 340"
login_name="180 148"
login_password=$(dialog_centre 64 107 123 18)
login_auto=$(dialog_centre 166 130 41 14)
add_name="110 76"
add_password=$(dialog_centre 14 60 125 19)
add_auto=$(dialog_centre 118 84 43 14)
add_register=$(dialog_centre 24 140 50 11)
register_name=$(dialog_centre 62 68 143 16)
register_password=$(dialog_centre 62 100 142 17)
register_confirmation=$(dialog_centre 62 134 144 19)
sign_in_button=$(main_centre 60 19 70 16)
account_menu_button=$(main_centre 135 14 13 11)

# A notification area on the display, as a desktop has one.
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)
panel() { xdotool search --name '^panel$' 2>/dev/null | head -n 1; }
has_panel() { [ -n "$(panel)" ]; }
wait_for 90 has_panel || fail "no notification area"
tray_has_icon() { xwininfo -tree -id "$(panel)" | grep -q '"Orvix"'; }

launcher=""
main_window=""
start_launcher() {
  "$program/Orvix" 2>>"$work/launcher.err" &
  launcher=$!
  pids+=($launcher)
  wait_for 90 has_window "Orvix助手" || fail "no main window: $(tail -n 5 "$work/launcher.err")"
  main_window=$(visible_window "Orvix助手")
}
# Opens the account menu and picks an item with the keys (the menu grabs the keyboard).
menu_pick() {  # menu_pick KEY...
  local before
  before=$(windows_of "$launcher")
  click_in "$main_window" "$account_menu_button"
  menu_open() { [ "$(windows_of "$launcher")" -gt "$before" ]; }
  wait_for 20 menu_open || fail "the account menu did not open"
  xdotool key "$@"
}
open_dialog() {  # open_dialog WIDTH HEIGHT: waits for it, prints its window
  local dialog=""
  got_dialog() { dialog=$(window_sized "$launcher" "$@"); }
  wait_for 30 got_dialog "$1" "$2" || return 1
  echo "$dialog"
}

step "start"
start_launcher
wait_for 90 asked_since 0 user.gameServers || fail "the main page was not loaded"
wait_for 30 tray_has_icon || fail "no icon in the notification area"
shot start

step "read the notice and close it"
toast=""
toast_open() { toast=$(window_sized "$launcher" 250 180); }
wait_for 90 toast_open || fail "no notice toast"
shot notice
click_in "$toast" "230 10"   # its close button
wait_for 20 no_window_sized "$launcher" 250 180 || fail "the notice did not close"
# The player has read it; later polls stay quiet so that the toast covers nothing below it.
post_scenario '{"notices": []}' || fail "the portal refused a scenario without notices"

step "sign in through the login dialog"
click_in "$main_window" "$sign_in_button"
dialog=$(open_dialog $login_size) || fail "the login dialog did not open"
type_in "$dialog" "$login_name" demo
type_in "$dialog" "$login_password" demo123
click_in "$dialog" "$login_auto"
shot login-dialog
before=$(mark)
xdotool key Return
wait_for 60 ini_has '^currentUser=demo' || fail "the sign-in wrote no current user"
wait_for 30 ini_has '^autoLogin=1' || fail "automatic sign-in was not kept"
asked_since "$before" user.login 'userName=demo&password=demo123' \
  || fail "the sign-in did not send the typed name and password"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open with the session"
wait_for 30 no_window_sized "$launcher" $login_size || fail "the login dialog stayed open"
shot signed-in

step "open a privilege page"
before=$(mark)
windows_then=$(window_list)
menu_pick Down Down Down Down Down Return   # 助手特权帮助
wait_for 60 page_since "$before" /pages/privile_help 'ssid=[0-9a-f]' \
  || fail "the privilege page was not asked for with the session"
privilege=$(wait_new_window "$windows_then") || fail "the privilege page did not open"
shot privilege-page
"$close_window" "$privilege" || fail "the privilege page could not be asked to close"
page_closed() { ! xdotool search --onlyvisible --pid "$launcher" 2>/dev/null | grep -qx "$privilege"; }
wait_for 20 page_closed || fail "the privilege page did not close"
kill -0 "$launcher" 2>/dev/null || fail "closing the privilege page ended the launcher"

step "register a second account"
menu_pick Down Down Return   # 添加账号
dialog=$(open_dialog $add_size) || fail "the add-account dialog did not open"
click_in "$dialog" "$add_register"
dialog=$(open_dialog $register_size) || fail "the registration dialog did not open"
type_in "$dialog" "$register_name" wanderer2
type_in "$dialog" "$register_password" journey42
type_in "$dialog" "$register_confirmation" journey42
shot register-dialog
before=$(mark)
xdotool key Return
wait_for 60 asked_since "$before" user.reg 'userName=wanderer2' \
  || fail "the registration was not sent"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open for the new account"
wait_for 30 no_window_sized "$launcher" $register_size || fail "the registration dialog stayed open"
shot registered

step "add the second account to the account menu"
menu_pick Down Down Return   # 添加账号
dialog=$(open_dialog $add_size) || fail "the add-account dialog did not open"
type_in "$dialog" "$add_name" wanderer2
type_in "$dialog" "$add_password" journey42
click_in "$dialog" "$add_auto"
shot add-account-dialog
before=$(mark)
xdotool key Return
wait_for 60 ini_has '^username=.*wanderer2' || fail "the account was not saved"
wait_for 30 ini_has '^autoLogin=1' || fail "automatic sign-in was not kept"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open for the added account"
wait_for 30 no_window_sized "$launcher" $add_size || fail "the add-account dialog stayed open"

step "switch to the first account"
before=$(mark)
menu_pick Down Right   # 切换用户: both accounts listed, the first chosen
shot account-menu
xdotool key Return
wait_for 60 ini_has '^currentUser=demo$' || fail "the switch did not make demo current"
asked_since "$before" user.login 'ssid=[0-9a-f]' || fail "the switch did not use the saved session"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open after the switch"
shot switched-to-demo

step "switch back to the second account"
before=$(mark)
menu_pick Down Right Down Return   # 切换用户 > wanderer2
wait_for 60 ini_has '^currentUser=wanderer2' || fail "the switch did not make wanderer2 current"
asked_since "$before" user.login 'ssid=[0-9a-f]' || fail "the switch did not use the saved session"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open after the switch"
shot switched-to-wanderer2

step "sign out"
before=$(mark)
menu_pick Down Down Down Down Down Down Return   # 注销
wait_for 60 page_signed_out_since "$before" || fail "the page was not opened signed out"
shot signed-out

step "quit from the notification area"
icon=$(xwininfo -tree -id "$(panel)" | grep '"Orvix"' | grep -o '0x[0-9a-f]*' | head -n 1)
[ -n "$icon" ] || fail "no icon in the notification area"
windows_before=$(windows_of "$launcher")
tray_menu_open() { [ "$(windows_of "$launcher")" -gt "$windows_before" ]; }
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
wait_for 20 tray_menu_open || fail "the notification area's menu did not open"
shot tray-menu
xdotool key Down Return   # 关闭
wait_for 30 ended "$launcher" || fail "the menu did not end the launcher"

step "start again: signed in automatically"
before=$(mark)
start_launcher
wait_for 90 asked_since "$before" user.login 'ssid=[0-9a-f]' || fail "no automatic sign-in"
wait_for 90 page_signed_in_since "$before" || fail "the page did not open signed in"
shot started-again
echo "PASS ($shots screenshots in $out)"
