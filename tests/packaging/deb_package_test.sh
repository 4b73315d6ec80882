#!/usr/bin/env bash
# Packs the Debian package from the build at hand and checks what it holds, its control fields
# and lintian's verdict: no error, and no warning the README does not list with its reason.
#   deb_package_test.sh SOURCE_DIR BUILD_DIR
set -Eeuo pipefail
source_dir=$1
build=$2
source "$(dirname "$0")/../support/e2e_common.sh"

deb=$("$source_dir/packaging/deb/make-deb.sh" "$build" "$work/out") || fail "no package was made"
version=$(sed -n 's/^project(Orvix VERSION \([^ ]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ "$(basename "$deb")" = "orvix_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package name: $(basename "$deb")"

# What it holds: mode, owner and path of every entry ("./usr/..." without the leading dot).
dpkg-deb --contents "$deb" | awk '{ path = $6; for (i = 7; i <= NF; i++) path = path " " $i;
                                    sub(/^\./, "", path); print $1, $2, path }' >"$work/list"
has() { grep -qxF -- "$1" <(cut -d' ' -f3- "$work/list") || fail "the package lacks $1"; }
program=/usr/lib/orvix
for file in Orvix Orvix_bak libQuenta.so quenta-report package-install title.png \
            Pic/Loading.gif res/icon128.png ruffle/ruffle.js; do
  has "$program/$file"
done
has "/usr/games/orvix -> ../lib/orvix/Orvix"
for size in 16 22 24 32 48 64 128 256 512; do
  has "/usr/share/icons/hicolor/${size}x${size}/apps/org.orvix.Orvix.png"
done
for file in applications/org.orvix.Orvix.desktop metainfo/org.orvix.Orvix.metainfo.xml \
            man/man6/orvix.6.gz doc/orvix/copyright doc/orvix/changelog.gz; do
  has "/usr/share/$file"
done
! grep -q " $program/data" "$work/list" || fail "the package carries a data folder"
bad=$(awk '$2 != "root/root" || ($1 !~ /^-rw-r--r--$|^-rwxr-xr-x$|^drwxr-xr-x$|^lrwxrwxrwx$/) ||
           $3 !~ /^\/usr\//' "$work/list")
[ -z "$bad" ] || fail "entries outside /usr, not root's or writable by others: $bad"

# The update copy is the program itself; both are stripped.
dpkg-deb --extract "$deb" "$work/root"
cmp -s "$work/root$program/Orvix" "$work/root$program/Orvix_bak" || fail "Orvix_bak is not Orvix"
desktop-file-validate "$work/root/usr/share/applications/org.orvix.Orvix.desktop" ||
  fail "the desktop entry does not validate"
[ "$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/org.orvix.Orvix.desktop")" = /usr/games/orvix ] ||
  fail "the desktop entry does not start the command on the PATH"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.orvix.Orvix.metainfo.xml" \
  >/dev/null || fail "the AppStream metadata does not validate"

# The dependencies are read from the binaries, libcurl4 from the library the client loads itself.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libqt6webenginewidgets6 libqt6widgets6 libssl3 libjsoncpp25 libcurl4; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -q 'libcurl4 (>= 7\.85\.0)' <<<"$depends" || fail "Depends names no libcurl with protocol limits: $depends"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# lintian: no error; each warning listed in the README's table of lintian warnings.
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
listed=$(sed -n '/^<!-- lintian warnings -->$/,/^<!-- end -->$/s/^| `\([a-z0-9-]*\)`.*/\1/p' \
           "$source_dir/README.md")
while read -r tag; do
  [ -z "$tag" ] || grep -qxF "$tag" <<<"$listed" || fail "lintian warning $tag is not in the README"
done < <(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian" | sort -u)
echo "package contents and lintian: ok"
