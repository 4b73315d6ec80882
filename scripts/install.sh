#!/usr/bin/env bash
# Installs the launcher for the current player and reports the installation to the portal.
#   scripts/install.sh [--prefix DIR] [--build-dir DIR]
# DIR defaults to ~/.local: the program lands in DIR/lib/orvix, the desktop entry, icon and
# AppStream metadata in DIR/share. Without --build-dir it sets the machine up and builds what the
# launcher needs (preset dev). The report goes to the API base of the launcher's settings
# (ORVIX_API_BASE overrides it). scripts/uninstall.sh takes it all away again.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$HOME/.local
build=""
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    *) echo "usage: $0 [--prefix DIR] [--build-dir DIR]" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  ./scripts/deps.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target Orvix Quenta quenta-report orvix_skin
  build=build/dev
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/lib/orvix
# What was installed, so that the uninstall step removes exactly that.
cp "$build/install_manifest.txt" "$program/install_manifest.txt"
"$program/quenta-report" 0
echo "Orvix installed in $program; start it from the desktop's menu or with $program/Orvix"
