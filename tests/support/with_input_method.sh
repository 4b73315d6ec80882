#!/usr/bin/env bash
# Runs a command with a real input method on the current display, on a D-Bus session and a
# configuration of its own: fcitx5 with its Pinyin engine, where Ctrl+Space switches from the
# plain keyboard to Pinyin, or IBus with libpinyin, chosen as its engine here. The command sees
# QT_IM_MODULE set for the method and ORVIX_INPUT_METHOD naming it. Exits 77 (skipped) where the
# method is missing.
#   with_input_method.sh fcitx5|ibus COMMAND...
set -uo pipefail
method=$1
shift

if [ -z "${ORVIX_IM_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "no dbus-run-session" >&2; exit 77; }
  export ORVIX_IM_SESSION=1
  exec dbus-run-session -- "$0" "$method" "$@"
fi

work=$(mktemp -d)
daemon=""
cleanup() {
  [ -z "$daemon" ] || { kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The method reads and writes only the run's own folders, never the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

wait_for() {
  local until=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}

case "$method" in
  fcitx5)
    command -v fcitx5 >/dev/null && command -v fcitx5-remote >/dev/null || exit 77
    mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
    # Ctrl+Space only, and each field with a state of its own.
    cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Hotkey/TriggerKeys]
0=Control+space

[Behavior]
ShareInputState=No
EOF
    fcitx5 >"$work/fcitx5.log" 2>&1 &
    daemon=$!
    # fcitx5-remote asks the bus for fcitx5, which starts another one (with the bus's own
    # environment, not this run's configuration) while ours has not taken its name yet: ask the
    # bus itself first.
    on_bus() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 | grep -q 'boolean true'
    }
    wait_for on_bus && wait_for fcitx5-remote ||
      { echo "fcitx5 did not start:" >&2; cat "$work/fcitx5.log" >&2; exit 1; }
    export QT_IM_MODULE=fcitx
    ;;
  ibus)
    command -v ibus-daemon >/dev/null && [ -e /usr/share/ibus/component/libpinyin.xml ] || exit 77
    ibus-daemon --panel=disable >"$work/ibus.log" 2>&1 &
    daemon=$!
    # The choice is taken once the daemon answers, and reported a moment after.
    libpinyin_chosen() { ibus engine libpinyin; ibus engine | grep -qx libpinyin; }
    wait_for libpinyin_chosen || { echo "IBus took no libpinyin:" >&2; cat "$work/ibus.log" >&2; exit 1; }
    export QT_IM_MODULE=ibus
    ;;
  *)
    echo "with_input_method: unknown method $method" >&2
    exit 2
    ;;
esac
export ORVIX_INPUT_METHOD=$method
"$@"
