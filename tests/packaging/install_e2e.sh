#!/usr/bin/env bash
# Installs the launcher for a player with a fresh home, checks what the desktop reads, starts the
# installed launcher from its desktop entry, then uninstalls; the portal must see both reports.
#   install_e2e.sh SOURCE_DIR BUILD_DIR PORTAL_PROGRAM
set -Eeuo pipefail
source_dir=$1
build=$2
portal_program=$3

source "$(dirname "$0")/../support/e2e_common.sh"

log=$work/requests.log
start_portal "$work/portal.out" --port 0 --db "$work/portal.db" --request-log "$log"
export ORVIX_API_BASE=$portal_base
# The home's NSS database (.pki) is the test's, trusting the portal's authority.
trust_test_authority "$work/home"
export XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A session bus of the run's own, which starts no services: without one, D-Bus would launch a
# session of its own where dbus-x11 is installed (as on most desktops) and leave ~/.dbus behind,
# which is no file of the launcher's. Without dbus-daemon, an address nobody listens on keeps
# D-Bus from launching one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
if command -v dbus-daemon >/dev/null; then
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/bus.address" \
    2>"$work/bus.err" &
  pids+=($!)
  wait_for 15 test -s "$work/bus.address" || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
fi
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
count() { grep -c "\"action\":\"$1\"" "$log" || true; }

"$source_dir/scripts/install.sh" --build-dir "$build" </dev/null >"$work/install.out" \
  || { cat "$work/install.out"; fail "the install script failed"; }
prefix=$HOME/.local
program=$prefix/lib/orvix
entry=$prefix/share/applications/org.orvix.Orvix.desktop
for file in "$program/Orvix" "$program/Orvix_bak" "$program/libQuenta.so" "$program/Pic/Loading.gif" "$program/ruffle" \
            "$prefix/share/icons/hicolor/256x256/apps/org.orvix.Orvix.png" \
            "$prefix/share/metainfo/org.orvix.Orvix.metainfo.xml" "$entry"; do
  [ -e "$file" ] || fail "not installed: $file"
done
[ -d "$program/data" ] && [ -w "$program/data" ] || fail "no writable data folder"
[ "$(count stat.install)" -eq 1 ] || fail "the portal did not receive the install report"

desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.orvix.Orvix.metainfo.xml" \
  || fail "the AppStream metadata does not validate"

# Start it as the desktop does: the entry's command line in the entry's folder.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
command=$(eval "printf '%s\n' $exec_line")
[ -x "$command" ] || fail "the entry's command is not the installed launcher: $exec_line"
(cd "$folder" && exec "$command") >"$work/launcher.out" 2>&1 &
launcher=$!
pids+=($launcher)
shown() { [ -n "$(xdotool search --onlyvisible --pid "$launcher" --name '^Orvix助手$' 2>/dev/null)" ]; }
wait_for 60 shown || { tail -n 20 "$work/launcher.out"; fail "the installed launcher shows no window"; }
kill "$launcher"
wait "$launcher" 2>/dev/null || true

"$source_dir/scripts/uninstall.sh" --reason "too slow " --types "2" </dev/null >/dev/null \
  || fail "the uninstall script failed"
[ "$(count stat.uninstall)" -eq 1 ] || fail "the portal did not receive the removal report"
grep '"action":"stat.uninstall"' "$log" | grep -q 'reason=too%20slow%20&' || fail "the reason did not arrive"
left=$(find "$HOME" -mindepth 1 -not -path "$HOME/.local" -not -path "$HOME/.local/share" \
            -not -path "$HOME/.local/lib" -not -path "$HOME/.local/state" \
            -not -path "$HOME/.cache*" -not -path "$HOME/.pki*" -print)
[ -z "$left" ] || fail "left behind: $left"
echo "install, start and uninstall: ok"
