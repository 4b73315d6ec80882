#!/usr/bin/env bash
# The launcher in a Wayland session as players run it: Weston with XWayland, Qt's Wayland plugin
# installed. First a headless Weston: the window shows and the portal's notice sits at the
# output's bottom-right corner. Headless Weston has no input device at all (and XWayland there
# dies of an injected click), so the drags run on the same Weston nested in the run's virtual X
# server, whose pointer is Weston's: presses on their free areas move the toast and the window.
# Screenshots by weston-screenshooter stay in OUT_FOLDER.
#   wayland_e2e.sh BIN_FOLDER PORTAL_PROGRAM OUT_FOLDER
set -Eeuo pipefail
bin=$(cd "$1" && pwd)
portal_program=$(realpath "$2")
mkdir -p "$3"
out=$(cd "$3" && pwd)

for tool in weston Xwayland weston-screenshooter convert compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps.sh installs weston, xwayland)"; exit 77; }
done
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 ||
  { echo "SKIP: Qt's Wayland plugin is not installed (scripts/deps.sh installs qt6-wayland)"; exit 77; }

source "$(dirname "$0")/../support/e2e_common.sh"
host_display=$DISPLAY
rm -f "$out"/wayland-*.png

prepare_launcher_run
export XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM

# XWayland binds its socket in the shared X socket folder, which a machine without an X server
# may not have yet.
[ -d /tmp/.X11-unix ] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }

# start_weston NAME BACKEND-OPTIONS...: a Weston with XWayland; sets WAYLAND_DISPLAY and
# DISPLAY (its XWayland) and `weston`.
start_weston() {
  local name=$1; shift
  DISPLAY=$host_display WAYLAND_DISPLAY= weston "$@" --use-pixman --xwayland --debug --idle-time=0 --socket="$name" \
    --width=1280 --height=800 >"$work/$name.log" 2>&1 &
  weston=$!
  pids+=($weston)
  listening() { grep -q 'xserver listening on display' "$work/$name.log"; }
  wait_for 30 listening || fail "Weston did not start: $(tail -n 5 "$work/$name.log")"
  export WAYLAND_DISPLAY=$name
  DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/$name.log" | head -n 1)
  export DISPLAY
}
# shoot NAME: the output as the compositor composes it, into OUT_FOLDER/wayland-NAME.png.
shoot() {
  local before
  before=$(ls "$work/cwd"/wayland-screenshot-*.png 2>/dev/null || true)
  timeout 20 weston-screenshooter || fail "no screenshot of $1"
  local taken
  taken=$(ls -t "$work/cwd"/wayland-screenshot-*.png | head -n 1)
  [ "$taken" != "$before" ] || fail "no screenshot of $1"
  mv "$taken" "$out/wayland-$1.png"
}
# differing PICTURE X Y W H PICTURE2 X2 Y2: how many pixels of the two regions differ.
differing() {
  convert "$1" -crop "$4x$5+$2+$3" +repage "$work/a.png"
  convert "$6" -crop "$4x$5+$7+$8" +repage "$work/b.png"
  compare -metric AE -fuzz 8% "$work/a.png" "$work/b.png" null: 2>&1 || true
}
main_window() { xdotool search --onlyvisible --name '^Orvix助手$' 2>/dev/null | head -n 1; }
shown() { [ -n "$(main_window)" ]; }
toast_shown() { [ -n "$(xdotool search --onlyvisible --name '^新服开启$' 2>/dev/null | head -n 1)" ]; }
stop_launcher() {
  kill "$1" 2>/dev/null || true
  timeout 15 tail --pid="$1" -f /dev/null || kill -9 "$1" 2>/dev/null || true
}

echo "headless Weston: the window and the notice at the output's corner"
start_weston orvix-headless --backend=headless-backend.so
headless=$weston
"$program/Orvix" 2>"$work/first.err" &
launcher=$!
pids+=($launcher)
wait_for 90 shown || fail "no main window on XWayland: $(grep -v '^ *\*' "$work/first.err" | tail -n 5)"
wait_for 60 toast_shown || fail "no notice toast"
sleep 2  # the page and the toast draw themselves
shoot headless
# The toast's link button, drawn from the notice skin, at the corner's place.
skin=$bin/res/bitmap155.png
link=$(differing "$skin" 0 80 50 20 "$out/wayland-headless.png" $((1280 - 250 + 195)) $((800 - 180 + 155)))
[ "$link" -le 50 ] || fail "the toast is not at the output's bottom-right corner ($link pixels differ)"
close=$(differing "$skin" 0 60 40 18 "$out/wayland-headless.png" $((1280 - 250 + 210)) $((800 - 180 + 1)))
[ "$close" -le 40 ] || fail "the toast's close button is not at its corner ($close pixels differ)"
stop_launcher "$launcher"
stop_launcher "$headless"

echo "nested Weston: presses on their free areas drag the toast and the window"
start_weston orvix-nested --backend=x11-backend.so
"$program/Orvix" 2>"$work/second.err" &
launcher=$!
pids+=($launcher)
wait_for 90 shown || fail "no main window on the nested XWayland"
wait_for 60 toast_shown || fail "no notice toast on the nested XWayland"
sleep 3
shoot before-drag
# drag X Y DX DY: with Weston's own pointer, which the run's virtual X server drives (Weston's
# output is at that screen's corner).
# Weston's output window fills less than the virtual screen: a Weston whose window was mapped
# under the pointer has been seen to take no motion at all and a press at its pointer's old
# place (the panel's corner, where a press starts a terminal), so each drag enters the window
# from outside it first.
drag() {
  local x=$1 y=$2 step
  DISPLAY=$host_display xdotool mousemove 1330 850
  sleep 0.3
  DISPLAY=$host_display xdotool mousemove "$x" "$y"
  sleep 0.5
  DISPLAY=$host_display xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5; do
    DISPLAY=$host_display xdotool mousemove $((x + $3 * step / 5)) $((y + $4 * step / 5))
    sleep 0.1
  done
  DISPLAY=$host_display xdotool mouseup 1
  DISPLAY=$host_display xdotool mousemove 1330 850  # out of Weston, so no hover changes them
  sleep 1
}
# The toast from below its body, left of its link button.
drag $((1280 - 250 + 100)) $((800 - 180 + 165)) -300 -200
shoot toast-dragged
moved=$(differing "$out/wayland-before-drag.png" 1030 620 250 180 "$out/wayland-toast-dragged.png" 730 420)
[ "$moved" -le 300 ] || fail "the drag did not move the toast ($moved pixels differ where it should be)"
# The window is centred on the 1280 × 800 output: 840 × 718 at (220, 41). The caption strip
# right of the title is its own surface.
dx=-150 dy=60
drag $((220 + 500)) $((41 + 8)) $dx $dy
shoot window-dragged
# The window's top strip, away from the page, is found again moved by the drag.
moved=$(differing "$out/wayland-before-drag.png" 220 41 840 60 "$out/wayland-window-dragged.png" $((220 + dx)) $((41 + dy)))
stayed=$(differing "$out/wayland-before-drag.png" 220 41 840 60 "$out/wayland-window-dragged.png" 220 41)
[ "$moved" -le 500 ] && [ "$stayed" -gt 5000 ] ||
  fail "the drag did not move the window ($moved pixels differ where it should be, $stayed where it was)"
stop_launcher "$launcher"
echo "PASS (screenshots in $out)"
