#!/usr/bin/env bash
# The launcher as assistive technology and a player without a pointer meet it: on a private
# D-Bus session with the accessibility bus, the real program against a reference portal, walked
# through AT-SPI (accessibility_e2e.py) and driven with keys alone. The accessible trees it saw
# and a screenshot of each keyboard step stay in OUT_FOLDER.
#   accessibility_e2e.sh BIN_FOLDER PORTAL_PROGRAM OUT_FOLDER
set -Eeuo pipefail
bin=$1
portal_program=$2
out=$3

# A session bus of its own, on which the accessibility bus starts when first asked for.
if [ -z "${ORVIX_A11Y_SESSION:-}" ]; then
  export ORVIX_A11Y_SESSION=1
  exec dbus-run-session -- "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/e2e_common.sh"
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/deps.sh)"

rm -rf "$out"
mkdir -p "$out"

prepare_launcher_run

# Two servers that offer a reminder whatever the hour, one already open; and one notice.
post_scenario '{"servers": [
  {"gamename": "神域传说", "name": "双线1服", "id": "a11y-1", "site": "", "quhao": "1",
   "fuwuqi": "S1", "open_at": {"day": 1, "time": "10:00"}},
  {"gamename": "龙城霸业", "name": "双线2服", "id": "a11y-2", "site": "", "quhao": "2",
   "fuwuqi": "S2", "open_at": {"day": 1, "time": "10:00"}},
  {"gamename": "神域传说", "name": "怀旧3服", "id": "a11y-3", "site": "", "quhao": "3",
   "fuwuqi": "S3", "open_at": {"day": -1, "time": "10:00"}}],
  "notices": [{"type": "3", "alert_title": "系统公告", "title": "读屏公告",
   "content": "键盘和读屏软件都能使用启动器。", "source_url": "", "jump_url": ""}]}' \
  || fail "the portal refused the scenario"

# Qt's bridge to the accessibility bus, on even where no desktop setting asks for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
"$program/Orvix" 2>>"$work/launcher.err" &
launcher=$!
pids+=($launcher)

status=0
"$python" "$here/accessibility_e2e.py" --out "$out" --log "$log" --pid "$launcher" ||
  status=$?
[ $status -eq 0 ] || { cp "$log" "$work/launcher.err" "$out/" 2>/dev/null || true; }
reported=1
exit $status
