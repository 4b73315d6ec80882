#!/usr/bin/env bash
# Packs the RPM from the build the Debian package comes from (the same files and install rules),
# and prints the package's path.
#   make-rpm.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
staging=$out/.staging-rpm
rm -rf "$staging"
if ! cpack -G RPM --config "$build/CPackConfig.cmake" -B "$staging" >"$out/cpack-rpm.log" 2>&1; then
  cat "$out/cpack-rpm.log" >&2
  exit 1
fi
rpms=("$staging"/orvix-*.rpm)
[ ${#rpms[@]} -eq 1 ] && [ -f "${rpms[0]}" ] || { echo "cpack made no RPM" >&2; exit 1; }
rpm=$out/$(basename "${rpms[0]}")
mv -f "${rpms[0]}" "$rpm"
rm -rf "$staging"
echo "$rpm"
