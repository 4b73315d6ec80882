#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages by name.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache lld
  qt6-base-dev qt6-webengine-dev libgl-dev
  libcurl4-openssl-dev libssl-dev libjsoncpp-dev
  libcpp-httplib-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils trayer fonts-noto-cjk openssl curl
  # private session buses; a Wayland session (Weston, XWayland, Qt's plugin as desktops have it)
  dbus-daemon dbus-bin
  weston xwayland qt6-wayland
  imagemagick
  desktop-file-utils appstream
  dpkg-dev file lintian libglib2.0-bin
  # the APT repository (scripts/publish-apt.sh) and its update test in a throwaway root; the RPM
  apt-utils gnupg debootstrap rpm rpmlint
  libx11-dev libxtst-dev
  # the token key in the desktop's keyring, and a real keyring for its tests
  libsecret-1-dev gnome-keyring libglib2.0-bin libsecret-tools
  clang libclang-rt-dev clang-format
  at-spi2-core python3-pyatspi dbus-daemon
)
# npm fetches the Flash player pinned in ui/web/player/package-lock.json at build time; a machine
# that already has npm (from another Node.js packaging) keeps its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)
# Taking screenshots of the virtual display (run script, demos).
[ "${1:-}" = "--screenshots" ] && packages+=(imagemagick x11-apps xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
