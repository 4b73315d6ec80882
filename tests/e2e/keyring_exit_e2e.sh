#!/usr/bin/env bash
# Ended while the keyring's unlock prompt is open: a real GNOME Keyring on a session bus of its
# own holds the token key in a locked collection, and a prompter takes the unlock prompt and never
# answers it (the player walked away from it). SIGTERM then ends the launcher within seconds,
# with status 0, rather than after the keyring gives up on the prompt.
#   keyring_exit_e2e.sh BIN_FOLDER PORTAL_PROGRAM SILENT_BUS_NAME_PROGRAM
set -Eeuo pipefail
bin=$1
portal_program=$2
silent_name=$3

source "$(dirname "$0")/../support/e2e_common.sh"

for program in dbus-daemon gnome-keyring-daemon secret-tool gdbus; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 0; }
done
prepare_launcher_run

# A session bus of the run's own; the keyring keeps its files under the run's data folder.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" &
pids+=($!)
wait_for 20 test -s "$work/bus.address" || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
printf 'test\n' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
pids+=($!)
keyring_up() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null | grep -q true
}
wait_for 30 keyring_up || fail "the keyring did not come up"
printf '%064d' 7 | secret-tool store --label='Orvix token key' application orvix purpose token-key
gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
  --method org.freedesktop.Secret.Service.Lock "['/org/freedesktop/secrets/collection/login']" \
  >/dev/null
"$silent_name" org.gnome.keyring.SystemPrompter >"$work/prompter.out" &
pids+=($!)
wait_for 20 grep -q ready "$work/prompter.out" || fail "the prompter did not take its name"

"$program/Orvix" 2>"$work/launcher.err" &
launcher=$!
pids+=($launcher)
shown() { [ -n "$(xdotool search --onlyvisible --pid "$launcher" --name '^Orvix助手$' 2>/dev/null)" ]; }
wait_for 90 shown || fail "no main window: $(tail -n 5 "$work/launcher.err")"
# The start's worker is inside the unlock prompt by now (the keyring waits on the prompter).
sleep 2
kill -TERM "$launcher"
ended() { ! kill -0 "$launcher" 2>/dev/null; }
started=$SECONDS
wait_for 20 ended || fail "still running $((SECONDS - started)) s after SIGTERM"
status=0
wait "$launcher" || status=$?
echo "ended $((SECONDS - started)) s after SIGTERM, status $status"
[ $((SECONDS - started)) -le 8 ] || fail "the end waited $((SECONDS - started)) s for the keyring"
[ "$status" -eq 0 ] || fail "status $status"
echo PASS
