#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's packages by name; with `run`, only
# what the run command needs (configuring, building the launcher, the portal and the skin, and a
# virtual display), so that a newcomer's first window does not wait for the checks' tools.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config ccache lld clang
  qt6-base-dev qt6-webengine-dev libgl-dev
  libcurl4-openssl-dev libssl-dev libjsoncpp-dev zlib1g-dev
  libcpp-httplib-dev libsqlite3-dev
  libx11-dev libxtst-dev libsecret-1-dev
  # the launcher's translations (Qt Linguist's tools) and Qt's own
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # configuring the project also finds the test framework
  libgtest-dev libgmock-dev
  xvfb xauth fonts-noto-cjk
  # the portal's throwaway certificate authority (demo and tests), trusted by the web engine
  # through an NSS database
  openssl libnss3-tools
)
# npm fetches the Flash player pinned in ui/web/player/package-lock.json at build time; a machine
# that already has npm (from another Node.js packaging) keeps its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)
run_only="" screenshots=""
for arg in "$@"; do
  case $arg in
    run) run_only=1 ;;
    --screenshots) screenshots=1 ;;
  esac
done
if [ -z "$run_only" ]; then
  packages+=(
    g++ libbenchmark-dev
    xdotool x11-utils trayer openssl curl
    # private session buses; a Wayland session (Weston, XWayland, Qt's plugin as desktops have it)
    dbus-daemon dbus-bin
    weston xwayland qt6-wayland
    imagemagick
    desktop-file-utils appstream
    dpkg-dev file lintian libglib2.0-bin
    # the APT repository (scripts/publish-apt.sh) and its update test in a throwaway root; the RPM
    apt-utils gnupg debootstrap rpm rpmlint
    # a real keyring for the token key's tests
    gnome-keyring libsecret-tools
    # real input methods with their Pinyin engines
    fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 ibus ibus-libpinyin
    libclang-rt-dev clang-format
    at-spi2-core python3-pyatspi
    # real proxies for the proxy suite (each started on its own port by the test), and GNOME's
    # proxy setting on a private bus as Qt reads it through libproxy
    squid tinyproxy libproxy1-plugin-gsettings dconf-service dconf-gsettings-backend
    gsettings-desktop-schemas
  )
fi
# Taking screenshots of the virtual display (run script, demos).
[ -z "$screenshots" ] || packages+=(imagemagick x11-apps xdotool)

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
# The proxies' packages start system services; the tests start their own.
if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  $sudo systemctl disable --now squid tinyproxy >/dev/null 2>&1 || true
fi
