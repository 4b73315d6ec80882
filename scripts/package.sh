#!/usr/bin/env bash
# Builds the Debian package out/orvix_<version>_<arch>.deb and the RPM
# out/orvix-<version>-1.<arch>.rpm from the optimised build (preset ci; a current build is reused,
# and only what the packages hold is built), then shows lintian's and rpmlint's verdicts on them.
# Install with `sudo apt-get install ./out/orvix_<version>_<arch>.deb` (or `sudo dnf install` the
# RPM); scripts/publish-apt.sh puts the Debian package in the APT repository.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
mkdir -p out
echo "Building the launcher, the statistics library, the skin and the packages' files (build/ci)"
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
rpm=$(packaging/rpm/make-rpm.sh build/ci out)
echo "RPM: $rpm"
echo "rpmlint's verdict (errors E:, warnings W:; each warning is explained in the README):"
rpmlint "$rpm" 2>&1 || true
