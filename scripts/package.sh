#!/usr/bin/env bash
# Builds the Debian package out/orvix_<version>_<arch>.deb from the optimised build (preset ci;
# a current build is reused, and only what the package holds is built), then shows lintian's
# verdict on it. Install it with `sudo apt-get install ./out/orvix_<version>_<arch>.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
mkdir -p out
echo "Building the launcher, the statistics library, the skin and the package's files (build/ci)"
if ! { cmake --preset ci &&
       cmake --build --preset ci --target Orvix Quenta quenta-report orvix_skin \
             orvix_desktop_icons orvix_deb_files; } >out/package-build.log 2>&1; then
  tail -n 30 out/package-build.log
  exit 1
fi
deb=$(packaging/deb/make-deb.sh build/ci out)
echo "Package: $deb"
# Every warning left is listed, with its reason, in the README.
echo "lintian's verdict (errors E:, warnings W:; nothing below means neither):"
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' || true
