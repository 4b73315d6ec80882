#!/usr/bin/env bash
# Installs the Debian package with apt-get, starts the launcher from the installed desktop entry
# for a player whose Orvix.ini comes from a per-user install, against a portal that announces a
# newer version, then purges the package. Root on a machine that may be changed only:
# ORVIX_TEST_SYSTEM_INSTALL=1 opts in; anything else skips (77).
#   deb_install_e2e.sh SOURCE_DIR BUILD_DIR PORTAL_PROGRAM [SCREENSHOT]
set -Eeuo pipefail
source_dir=$1
build=$2
portal_program=$3
shot=${4:-}
if [ "${ORVIX_TEST_SYSTEM_INSTALL:-}" != 1 ] || [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installs system-wide; set ORVIX_TEST_SYSTEM_INSTALL=1 and run as root"
  exit 77
fi
source "$(dirname "$0")/../support/e2e_common.sh"
! dpkg-query -W -f='${Status}' orvix 2>/dev/null | grep -qE ' (installed|config-files)$' ||
  fail "orvix is installed already; this test would purge it"

deb=$("$source_dir/packaging/deb/make-deb.sh" "$build" "$work/out") || fail "no package was made"
purge() { DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq orvix >"$work/purge.out" 2>&1; }
# The package goes in every case; cleanup still sees how the test ended.
trap 'rc=$?; purge || true; (exit $rc); cleanup' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/install.out" 2>&1 ||
  { cat "$work/install.out"; fail "apt-get install failed"; }
dpkg-query -L orvix | sort >"$work/files"
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v orvix)" = /usr/games/orvix ] &&
  [ "$(readlink -f /usr/games/orvix)" = /usr/lib/orvix/Orvix ] || fail "orvix is not on a player's PATH"
program_state() { find /usr/lib/orvix -printf '%p %s %T@\n' | sort; }
program_state >"$work/program.before"

log=$work/requests.log
start_portal "$work/portal.out" --port 0 --test-control --db "$work/portal.db" --request-log "$log"
base=$portal_base
origin=$portal_origin
# A player whose machine trusts the portal's authority (the NSS database under the home).
trust_test_authority "$work/home"
curl -sf --cacert "$test_ca/ca.pem" -X POST --data-binary @- "$origin/_test/scenario" >/dev/null <<JSON || fail "no scenario"
{"notices": [], "update": {"version": "9.1.0.0", "file_path": "$origin/downloads/OrvixSetup_9.1.0.0"}}
JSON

# A player whose Orvix.ini a per-user install left, with an update pending there.
export XDG_RUNTIME_DIR=$work/run ORVIX_API_BASE=$base
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME/.local/share/orvix" "$XDG_RUNTIME_DIR" "$work/elsewhere"
chmod 700 "$XDG_RUNTIME_DIR"
ini=$HOME/.local/share/orvix/Orvix.ini
printf '[UserInfo]\nautoLogin=0\nusername=demo\n[Version]\nUpdate=1\n' >"$ini"
export QTWEBENGINE_DISABLE_SANDBOX=1

# Started as the desktop starts it, from a folder that is not the player's.
(cd "$work/elsewhere" && exec gio launch /usr/share/applications/org.orvix.Orvix.desktop) \
  >"$work/launcher.out" 2>&1 &
pids+=($!)
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
wait_for 60 shown '^Orvix助手$' ||
  { tail -n 20 "$work/launcher.out"; fail "the installed launcher shows no window"; }
launcher=$(xdotool getwindowpid "$(window '^Orvix助手$')")
pids+=("$launcher")
[ "$(readlink "/proc/$launcher/exe")" = /usr/lib/orvix/Orvix ] || fail "not the installed launcher"
[ "$(readlink "/proc/$launcher/cwd")" = "$HOME/.local/share/orvix" ] ||
  fail "the launcher works in $(readlink "/proc/$launcher/cwd")"
wait_for 30 shown '^发现新版本$' || fail "no notice of the newer version"
wait_for 10 grep -q '^Told=9.1.0.0$' "$ini" || fail "the version told is not recorded"
if [ -n "$shot" ]; then
  sleep 3
  import -window root "$shot"
fi

grep -q '^username=demo$' "$ini" && grep -q '^Update=1$' "$ini" ||
  fail "the player's Orvix.ini lost what it had: $(cat "$ini")"
[ ! -e "$work/elsewhere/Orvix.ini" ] || fail "Orvix.ini written in the start folder"
! grep -q 'downloads/OrvixSetup' "$log" && [ -z "$(find "$HOME" /usr/lib/orvix -name 'OrvixSetup*')" ] ||
  fail "the setup program was fetched"
program_state | cmp -s - "$work/program.before" || fail "the launcher changed its program folder"
kill "$launcher"
wait_for 10 bash -c "! kill -0 $launcher 2>/dev/null" || fail "the launcher did not end"
# What it wrote: all of it under the player's home.
find "$HOME" -type f -printf '%P\n' | sort

purge || { cat "$work/purge.out"; fail "apt-get remove --purge failed"; }
# Folders the package shares with others (/usr/share/icons/...) stay; nothing of its own.
left=""
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    if ! [ -d "$path" ] || [ "${path#/usr/lib/orvix}" != "$path" ]; then
      left+=" $path"
    fi
  fi
done <"$work/files"
[ -z "$left" ] || fail "left behind after the purge: $left"
! dpkg-query -W -f='${Status}' orvix 2>/dev/null | grep -qE ' (installed|config-files)$' ||
  fail "dpkg still holds the package"
echo "install, start from the desktop entry, purge: ok"
