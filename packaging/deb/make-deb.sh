#!/usr/bin/env bash
# Packs the Debian package from a build whose launcher, libraries, skin and package files are
# built, and prints the package's path.
#   make-deb.sh BUILD_DIR OUT_DIR
# CPack stages the install rules' files under OUT_DIR/.staging and leaves the package in OUT_DIR.
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
staging=$out/.staging
rm -rf "$staging"
if ! cpack --config "$build/CPackConfig.cmake" -B "$staging" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
debs=("$staging"/orvix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no package" >&2; exit 1; }
deb=$out/$(basename "${debs[0]}")
mv -f "${debs[0]}" "$deb"
rm -rf "$staging"
echo "$deb"
