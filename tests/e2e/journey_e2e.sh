#!/usr/bin/env bash
# A player's whole journey with the real launcher, on a virtual display with a notification
# area, against a reference portal: each step is driven with the pointer and keys as a player
# would, waits for what the player would see happen (a window, a request at the portal, a line in
# Orvix.ini) and leaves a screenshot in OUT_FOLDER. The first step that does not happen fails
# the run, named.
#   journey_e2e.sh BIN_FOLDER PORTAL_PROGRAM OUT_FOLDER CLOSE_WINDOW_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2
out=$3
close_window=$4

source "$(dirname "$0")/../support/e2e_common.sh"
# Its own fail: a failed step also keeps what the run saw.
step_name="setting up"
fail() {
  reported=1
  echo "FAIL at step '$step_name': $*" >&2
  local id
  for id in $(xdotool search --onlyvisible --pid "${launcher:-0}" 2>/dev/null); do
    echo "  window $id: $(xdotool getwindowname "$id" 2>/dev/null)" \
      "$(xdotool getwindowgeometry "$id" 2>/dev/null | tr -s ' \n' ' ')" >&2
  done
  import -window root "$out/failed.png" 2>/dev/null || true
  cp "$work/requests.log" "$work/launcher.err" "$out/" 2>/dev/null || true
  for crop in remind reminded other-line line; do
    cp "$work/$crop.png" "$out/crop-$crop.png" 2>/dev/null || true
  done
  exit 1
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
  [ -s "$work/last.png" ] || fail "no screenshot could be taken"
  shots=$((shots + 1))
  cp "$work/last.png" "$out/$(printf '%02d' $shots)-$1.png"
}
step() {
  step_name=$1
  echo "step: $1"
}

prepare_launcher_run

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
# The visitor cookie that the first signed-in page request since MARK sent; empty when none.
page_cookie_since() {
  since "$1" | grep '"action":"user.gameServers"' | grep 'ssid=[0-9a-f]' | head -n 1 |
    grep -o 'orvix_visitor=[^";]*' | head -n 1 || true
}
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
# Sets X and Y (and the size) to the main window's place. The window kept can be gone (made anew
# under load); the main window showing now is then this one.
main_window_place() {
  eval "$(xdotool getwindowgeometry --shell "$main_window" 2>/dev/null)"
  if [ -z "$X" ]; then
    main_window=$(window_sized "$launcher" 840 718)
    eval "$(xdotool getwindowgeometry --shell "$main_window" 2>/dev/null)"
  fi
}
click_in() {  # click_in WINDOW "X Y"
  local X="" Y="" WIDTH HEIGHT
  if [ "$1" = "$main_window" ]; then
    main_window_place
  else
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  fi
  [ -n "$X" ] || fail "no window to click in ($1)"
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

# The server column's lines hang below the template's hour header (347, 82, 131, 12): each 20
# high and 5 below the one before, ending 50 short of the header's right; a line's button is
# 20 × 20, from 18 past the line's end.
server_button() {  # server_button LINE -> "X Y W H" inside the window, LINE from 0
  local left top width height
  left=$(scale 347 7 4) width=$(scale 131 7 4)
  top=$(scale 82 15 8) height=$(scale 12 15 8)
  echo "$((left + width - 50 + 18)) $((top + height + 5 + 25 * $1)) 20 20"
}
# Signed in, the first privilege icon is the placeholder (101, 46, 12, 12) grown by 7 pixels,
# 138 pixels right of it.
privilege_icon() {
  echo "$(($(scale 101 7 4) + 138)) $(scale 46 15 8) $(($(scale 12 7 4) + 7)) $(($(scale 12 15 8) + 7))"
}
middle() { set -- $1; echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"; }
# A part of the main window as the screen shows it, kept as a picture.
grab() {  # grab "X Y W H" FILE
  local X="" Y="" WIDTH HEIGHT
  main_window_place
  [ -n "$X" ] || return 1
  set -- $1 "$2"
  import -window root -crop "${3}x${4}+$((X + $1))+$((Y + $2))" +repage "$5" 2>/dev/null
}
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
same_picture() { [ "$(pixels_apart "$1" "$2")" -le 4 ] 2>/dev/null; }
# Nearer to the first picture than to the second (a hover or focus look may differ a little).
nearer() {  # nearer PICTURE FIRST SECOND
  local to_first to_second
  to_first=$(pixels_apart "$1" "$2") to_second=$(pixels_apart "$1" "$3")
  [ "$to_first" -lt "$to_second" ] 2>/dev/null
}
# Not a flat colour: something is drawn there.
drawn() { [ "$(identify -format '%k' "$1" 2>/dev/null)" -gt 1 ] 2>/dev/null; }
# The pointer rests outside the main window, so that no control shows its hover look.
pointer_away() { xdotool mousemove 1279 0; }

# A notification area on the display, as a desktop has one.
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)
panel() { xdotool search --name '^panel$' 2>/dev/null | head -n 1; }
has_panel() { [ -n "$(panel)" ]; }
wait_for 90 has_panel || fail "no notification area"
tray_has_icon() { xwininfo -tree -id "$(panel)" | grep -q '"Orvix"'; }

# Two servers open tomorrow at 10:00, so that their lines offer a reminder whatever the hour.
post_scenario '{"servers": [
  {"gamename": "神域传说", "name": "双线1服", "id": "journey-1", "site": "", "quhao": "1",
   "fuwuqi": "S1", "open_at": {"day": 1, "time": "10:00"}},
  {"gamename": "龙城霸业", "name": "双线2服", "id": "journey-2", "site": "", "quhao": "2",
   "fuwuqi": "S2", "open_at": {"day": 1, "time": "10:00"}}]}' \
  || fail "the portal refused the servers"

launcher=""
main_window=""
start_launcher() {
  # Verbose: the secret search at the end goes through the debug lines too.
  "$program/Orvix" --verbose 2>>"$work/launcher.err" &
  launcher=$!
  pids+=($launcher)
  # This launcher's own window: one of a launcher that just ended may linger a moment.
  # By its size: untitled windows of the launcher (the notice, the dialogs) carry its name too.
  own_window() { window_sized "$launcher" 840 718; }
  # Found once and kept: the window may be unmapped for a moment while it starts.
  main_window=""
  shown_or_ended() { main_window=$(own_window); [ -n "$main_window" ] || ended "$launcher"; }
  wait_for 90 shown_or_ended && [ -n "$main_window" ] ||
    fail "no main window: $(grep -v '^ *\*' "$work/launcher.err" | tail -n 5)"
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
open_dialog() {  # open_dialog WIDTH HEIGHT [SECONDS]: waits for it, prints its window
  local dialog=""
  got_dialog() { dialog=$(window_sized "$launcher" "$@"); }
  wait_for "${3:-30}" got_dialog "$1" "$2" || return 1
  echo "$dialog"
}
# Clicks a button until its dialog opens, as a player clicks again when a busy machine seems not
# to have taken the first click (a later click reaches no button while the dialog is up).
click_for_dialog() {  # click_for_dialog "X Y" WIDTH HEIGHT: prints the dialog's window
  local until=$((SECONDS + 60)) dialog=""
  until [ -n "$dialog" ] || [ $SECONDS -ge $until ]; do
    click_in "$main_window" "$1"
    dialog=$(open_dialog "$2" "$3" 10) || dialog=""
  done
  [ -n "$dialog" ] && echo "$dialog"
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
dialog=$(click_for_dialog "$sign_in_button" $login_size) || fail "the login dialog did not open"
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
wait_for 60 page_loaded_since "$before" || fail "the page with the session did not finish loading"
wait_for 30 no_window_sized "$launcher" $login_size || fail "the login dialog stayed open"
shot signed-in

step "set a server reminder"
line_drawn() { grab "$(server_button "$1")" "$work/line.png" && drawn "$work/line.png"; }
wait_for 60 line_drawn 0 || fail "the server column shows no button"
wait_for 30 line_drawn 1 || fail "the server column shows no second button"
pointer_away
wait_for 15 settled || true
grab "$(server_button 0)" "$work/remind.png"
grab "$(server_button 1)" "$work/other-line.png"
same_picture "$work/remind.png" "$work/other-line.png" \
  || fail "the two servers opening tomorrow do not offer the same button"
click_in "$main_window" "$(middle "$(server_button 0)")"
pointer_away
reminded() {
  grab "$(server_button 0)" "$work/reminded.png" && drawn "$work/reminded.png" &&
    ! same_picture "$work/reminded.png" "$work/remind.png"
}
wait_for 30 reminded || fail "the button did not turn into a set reminder"
shot server-reminder
grab "$(server_button 0)" "$work/reminded.png"

step "open a privilege page"
icon_drawn() { grab "$(privilege_icon)" "$work/icon.png" && drawn "$work/icon.png"; }
wait_for 60 icon_drawn || fail "no privilege icons in the header"
wait_for 15 settled || true
before=$(mark)
windows_then=$(window_list)
click_in "$main_window" "$(middle "$(privilege_icon)")"
wait_for 60 page_since "$before" /pages/privilege 'type=1' \
  || fail "the first icon's privilege page was not asked for"
privilege=$(wait_new_window "$windows_then") || fail "the privilege page did not open"
has_window_sized "$launcher" 476 297 || fail "the privilege page does not have the size the portal gave"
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
# Its answer gives the new account's browser session its cookie, which the later steps follow.
wait_for 60 page_loaded_since "$before" || fail "the new account's page did not finish loading"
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
demo_cookie=$(page_cookie_since "$before")
[ -n "$demo_cookie" ] || fail "the first account's page sent no cookie of its session"
shot switched-to-demo

step "switch back to the second account"
before=$(mark)
menu_pick Down Right Down Return   # 切换用户 > wanderer2
wait_for 60 ini_has '^currentUser=wanderer2' || fail "the switch did not make wanderer2 current"
asked_since "$before" user.login 'ssid=[0-9a-f]' || fail "the switch did not use the saved session"
wait_for 60 page_signed_in_since "$before" || fail "the page did not open after the switch"
wanderer_cookie=$(page_cookie_since "$before")
[ -n "$wanderer_cookie" ] && [ "$wanderer_cookie" != "$demo_cookie" ] ||
  fail "the second account's page did not send a cookie of its own: '$wanderer_cookie'"
shot switched-to-wanderer2

step "sign out"
before=$(mark)
menu_pick Down Down Down Down Down Down Down Return   # 注销, below 设置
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
stored_reminders() { tr -d '\r' <Orvix.ini | sed -n 's/^RemindServerID=//p'; }
[ "$(stored_reminders)" = journey-1 ] || fail "the reminder was not kept: '$(stored_reminders)'"

step "start again: the reminder and the automatic sign-in come back"
before=$(mark)
start_launcher
wait_for 90 asked_since "$before" user.login 'ssid=[0-9a-f]' || fail "no automatic sign-in"
wait_for 90 page_signed_in_since "$before" || fail "the page did not open signed in"
[ "$(page_cookie_since "$before")" = "$wanderer_cookie" ] ||
  fail "the account's browser session did not come back: '$(page_cookie_since "$before")'"
reminder_back() {
  grab "$(server_button 0)" "$work/line.png" &&
    nearer "$work/line.png" "$work/reminded.png" "$work/remind.png"
}
wait_for 60 reminder_back || fail "the reminded server's button does not show the reminder"
grab "$(server_button 1)" "$work/line.png"
nearer "$work/line.png" "$work/other-line.png" "$work/reminded.png" ||
  fail "the other server shows a reminder too"
shot started-again

step "the log tells the journey and holds no secret"
logs=("$XDG_STATE_HOME"/orvix/orvix.log*)
[ -s "${logs[0]}" ] || fail "no log in $XDG_STATE_HOME/orvix"
cp "${logs[@]}" "$out/"
for event in "program: start, process" "api: user.login 200 " "api: stat.update " \
  "upgrade: running " "session: sign-in with a typed password: signed in" \
  "session: registration: registered" "session: adding an account: signed in" \
  "session: account switch: signed in" "session: automatic sign-in: signed in" \
  "web: page loaded: " "web: privilege page: " "notice: corner notice: " "session: signed out" \
  "program: end: the window was closed"; do
  grep -qF -- "$event" "${logs[@]}" || fail "the log does not tell '$event'"
done
# Every secret the run used: the typed passwords, each session token the portal handed out,
# each request's signature and each value of the page's session cookie.
secrets=(demo123 journey42
  $(grep -o 'ssid=[0-9a-f]\{8,\}' "$log" | cut -d= -f2 | sort -u)
  $(grep -o '[?&]sign=[0-9a-f]\{32\}' "$log" | cut -d= -f2 | sort -u)
  $(grep -o 'orvix_visitor=[^";&]*' "$log" | cut -d= -f2 | sort -u))
[ ${#secrets[@]} -gt 10 ] || fail "too few secrets gathered from the portal's log: ${#secrets[@]}"
for secret in "${secrets[@]}"; do
  ! grep -qF -- "$secret" "${logs[@]}" || fail "a secret is in the log: $(grep -F -- "$secret" "${logs[@]}" | head -n 1)"
done
echo "log: ${#secrets[@]} secrets searched in ${#logs[@]} file(s), none found"
echo "PASS ($shots screenshots in $out)"
