#!/usr/bin/env bash
# Self-upgrade as a player meets it, on a virtual display against a reference portal that signs
# its setup programs with a key made here: a newer version is fetched and verified, the exit
# records it (a logout ends its box), the next start asks and hands over to the update copy,
# which starts the setup program (it leaves a marker file), removes it from the version folder,
# clears the flag and ends without building a window. Then the same with a tampered setup
# program: nothing is recorded, nothing runs.
#   upgrade_e2e.sh BIN_FOLDER PORTAL_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2

stop_wait=5
source "$(dirname "$0")/../support/e2e_common.sh"

# The publisher's key, made now; the launcher pins its public half.
openssl genpkey -algorithm ed25519 -out "$work/publisher.pem" 2>/dev/null
export ORVIX_UPDATE_KEY=$(openssl pkey -in "$work/publisher.pem" -pubout -outform DER |
  tail -c 32 | od -An -tx1 | tr -d ' \n')
[ ${#ORVIX_UPDATE_KEY} -eq 64 ] || fail "no public key"

# The program folder as the build leaves it: the launcher, its update copy and the skin.
program=$work/program
mkdir -p "$program" "$work/cwd" "$work/run" "$work/config" "$work/files"
chmod 700 "$work/run"
[ -x "$bin/Orvix_bak" ] || fail "the build put no update copy beside the program"
cp "$bin/Orvix" "$bin/Orvix_bak" "$program/"
ln -s "$bin/Pic" "$program/Pic"
ln -s "$bin/res" "$program/res"

version=9.0.0.0
marker=$work/marker
printf '#!/bin/sh\necho "installed by $0" > %s\n' "$marker" >"$work/files/OrvixSetup_$version"

log=$work/requests.log
start_portal "$work/portal.out" --port 0 --db "$work/portal.db" --request-log "$log" \
  --test-control --files "$work/files" --update-key "$work/publisher.pem"
export ORVIX_API_BASE=$portal_base
origin=$portal_origin
# The run keeps its web sessions and caches to itself, away from the home folder.
trust_test_authority "$work/home"
# No notices: their toast would cover the notification area (launcher_e2e.sh shows it).
curl -sf --cacert "$test_ca/ca.pem" -X POST "$origin/_test/scenario" -d '{"notices":[]}' >/dev/null || fail "scenario refused"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work/cwd"

announce() {  # announce [EXTRA_MEMBERS]
  curl -sf --cacert "$test_ca/ca.pem" -X POST "$origin/_test/scenario" -d "{\"update\":{\"version\":\"$version\",
    \"file_path\":\"$origin/downloads/OrvixSetup_$version\"${1:-}}}" >/dev/null ||
    fail "scenario refused"
}
setup_fetches() { grep -c "\"path\":\"/downloads/OrvixSetup_$version\"" "$log" || true; }
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(visible_window "$1")" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# The main window of this launcher (one of a launcher that just ended may linger a moment).
shown() { [ -n "$(xdotool search --onlyvisible --pid "$1" --name '^Orvix助手$' 2>/dev/null | head -n 1)" ]; }
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
exists() { [ -e "$1" ]; }
fetched_more() { [ "$(setup_fetches)" -gt "$1" ]; }

trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 >"$work/trayer.out" 2>&1 &
pids+=($!)
panel() { xdotool search --name '^panel$' 2>/dev/null | head -n 1; }
has_panel() { [ -n "$(panel)" ]; }
wait_for 90 has_panel || fail "no notification area: $(cat "$work/trayer.out")"
has_icon() { xwininfo -tree -id "$(panel)" | grep -q '"Orvix"'; }

# Ends a launcher through the notification area's menu item "关闭".
quit_launcher() {
  local launcher=$1
  wait_for 20 has_icon || fail "no icon in the notification area"
  local icon
  icon=$(xwininfo -tree -id "$(panel)" | grep '"Orvix"' | grep -o '0x[0-9a-f]*' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  local before
  before=$(windows_of "$launcher")
  menu_open() { [ "$(windows_of "$launcher")" -gt "$before" ]; }
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
  wait_for 30 menu_open || fail "the notification area's menu did not open"
  xdotool key Down Return
}

echo "a newer version is fetched and verified; the exit records it"
announce
# What a killed run left half-written goes at the start; a file of another name stays.
mkdir -p "$program/data/version"
touch "$program/data/version/.download-Kill3d" Orvix.ini.Kill3d Orvix.ini.keep
"$program/Orvix" 2>"$work/first.err" &
first=$!
pids+=($first)
wait_for 90 shown "$first" || fail "no main window"
[ ! -e "$program/data/version/.download-Kill3d" ] && [ ! -e Orvix.ini.Kill3d ] ||
  fail "the temporaries of a killed run were left: $(ls -A "$program/data/version" .)"
[ -e Orvix.ini.keep ] || fail "a file that is no temporary of the launcher's was removed"
wait_for 60 exists "$program/data/version/OrvixSetup_$version" ||
  fail "the setup program was not fetched: $(tail -n 5 "$work/first.err")"
exists "$program/data/version/OrvixSetup_$version.sig" || fail "no signature kept"
exists "$marker" && fail "the setup program ran at download"
quit_launcher "$first"
wait_for 20 has_window "Orvix" || fail "no exit box"
# The box waits for the player, the session may end meanwhile: the mark is written already, the
# one-launcher lock still held, and SIGTERM (a logout) closes the box and ends the launcher.
grep -q '^Update=1' Orvix.ini || fail "the update was not recorded before its box: $(cat Orvix.ini)"
[ -e "$XDG_RUNTIME_DIR/orvix-launcher-$(id -u).lock" ] || fail "the lock was let go before the box"
kill -TERM "$first"
wait_for 10 ended "$first" || fail "SIGTERM did not end the launcher while its exit box showed"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with status $status"
grep -q '^Update=1' Orvix.ini || fail "the exit did not record the update: $(cat Orvix.ini)"

echo "the next start asks and hands over; the update copy starts the setup program, no window"
# The start-up marks name the window's steps; the update copy's go to the same stderr.
ORVIX_TRACE_STARTUP=1 "$program/Orvix" 2>"$work/second.err" &
regular=$!
pids+=($regular)
wait_for 30 has_window "提示" || fail "no update question"
xdotool windowfocus --sync "$(visible_window "提示")" key Return
wait_for 15 ended "$regular" || fail "the regular launcher did not end"
wait_for 60 exists "$marker" ||
  fail "the setup program did not run: $(grep -v '^ *\*' "$work/second.err" | tail -n 8)"
grep -q "installed by $XDG_RUNTIME_DIR/orvix-setup-" "$marker" ||
  fail "the setup program did not run from a private copy: $(cat "$marker")"
copy_gone() { ! pgrep -f "$program/Orvix_bak" >/dev/null; }
wait_for 30 copy_gone || fail "the update copy did not end"
grep -q '^Update=0' Orvix.ini || fail "the update copy did not clear the flag: $(cat Orvix.ini)"
[ "$(grep -c 'orvix.startup: application-ready' "$work/second.err")" -eq 2 ] ||
  fail "no start-up marks of the launcher and its update copy"
! grep -q 'orvix.startup: controls-created' "$work/second.err" ||
  fail "the update copy built its main window"
private_gone() { ! compgen -G "$XDG_RUNTIME_DIR/orvix-setup-*" >/dev/null; }
wait_for 15 private_gone || fail "the private copy of the ended setup program was left behind"
[ ! -e "$program/data/version/OrvixSetup_$version" ] ||
  fail "the started setup program stayed in the version folder"

echo "a tampered setup program is not kept, not recorded and not run"
rm -rf "$program/data" "$marker" Orvix.ini
announce ',"tamper":true'
fetches=$(setup_fetches)
"$program/Orvix" 2>"$work/third.err" &
third=$!
pids+=($third)
wait_for 90 shown "$third" || fail "no main window"
wait_for 60 fetched_more "$fetches" || fail "the setup program was not asked for"
quit_launcher "$third"
wait_for 15 ended "$third" || fail "the launcher did not end (an exit box?)"
[ ! -e "$program/data/version/OrvixSetup_$version" ] || fail "a tampered setup program was kept"
! grep -qs '^Update=1' Orvix.ini || fail "a tampered setup program was recorded"
[ ! -e "$marker" ] || fail "a tampered setup program ran"
echo "PASS"
