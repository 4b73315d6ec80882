#!/usr/bin/env bash
# gnome_proxy_test.sh PROGRAM: the proxy suite's GNOME case, on a session bus of its own with a
# dconf store in a temporary folder, so that GNOME's proxy setting is the only one there is.
# libproxy reads GNOME's settings in a session that says it is GNOME's (DESKTOP_SESSION=gnome).
set -euo pipefail
program=${1:?usage: gnome_proxy_test.sh PROGRAM}
for tool in dbus-run-session gsettings; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 0; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
unset http_proxy https_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY ALL_PROXY NO_PROXY
export XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home XDG_CURRENT_DESKTOP=GNOME DESKTOP_SESSION=gnome \
  GSETTINGS_BACKEND=dconf ORVIX_TEST_GNOME_BUS=1 \
  ORVIX_TEST_DESKTOP_CONFIG=$home/config
exec dbus-run-session -- "$program" --gtest_filter=ProxyTest.GnomeSettingAlone
