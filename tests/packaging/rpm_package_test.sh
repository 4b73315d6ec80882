#!/usr/bin/env bash
# The RPM from the build at hand: the same files as the Debian package, Requires by Fedora's
# package names, and rpmlint's verdict: nothing the README does not list with its reason.
#   rpm_package_test.sh SOURCE_DIR BUILD_DIR
set -Eeuo pipefail
source_dir=$1
build=$2
source "$(dirname "$0")/../support/e2e_common.sh"

rpm=$("$source_dir/packaging/rpm/make-rpm.sh" "$build" "$work/out") || fail "no RPM was made"
deb=$("$source_dir/packaging/deb/make-deb.sh" "$build" "$work/out") || fail "no package was made"
version=$(dpkg-deb --field "$deb" Version)
[ "$(basename "$rpm")" = "orvix-$version-1.$(uname -m).rpm" ] ||
  fail "unexpected RPM name: $(basename "$rpm")"

# The same files and links; the RPM holds only the folders that are its own.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { path = $6; for (i = 7; i <= NF; i++) path = path " " $i;
                                               sub(/^\./, "", path); sub(/ -> .*/, "", path); print path }' |
  sort >"$work/deb.files"
rpm -qp --qf '[%{FILENAMES} %{FILEMODES:perms}\n]' "$rpm" | awk '$2 !~ /^d/ { print $1 }' |
  sort >"$work/rpm.nondirs"
diff "$work/deb.files" "$work/rpm.nondirs" || fail "the RPM's files differ from the Debian package's"
folders=$(rpm -qp --qf '[%{FILENAMES} %{FILEMODES:perms}\n]' "$rpm" | awk '$2 ~ /^d/ { print $1 }')
for folder in $folders; do
  case $folder in
    /usr/lib/orvix | /usr/lib/orvix/* | /usr/share/doc/orvix) ;;
    *) fail "the RPM owns the system's folder $folder" ;;
  esac
done

# Installed where the desktop entry says, nowhere else.
[ "$(rpm -qp --qf '%{PREFIXES}' "$rpm")" = "(none)" ] || fail "the RPM is relocatable"

# Requires: Fedora's names, no soname of the build machine.
rpm -qpR "$rpm" >"$work/requires"
for package in glibc libstdc++ qt6-qtbase qt6-qtbase-gui qt6-qtwebengine openssl-libs jsoncpp \
               libcurl; do
  grep -qx "$package" "$work/requires" || fail "Requires lacks $package: $(cat "$work/requires")"
done
! grep -q '\.so' "$work/requires" || fail "Requires names sonames: $(cat "$work/requires")"

rpmlint "$rpm" >"$work/rpmlint" 2>&1 || true
cat "$work/rpmlint"
listed=$(sed -n '/^<!-- rpmlint findings -->$/,/^<!-- end -->$/s/^| `\([a-z0-9-]*\)`.*/\1/p' \
           "$source_dir/README.md")
while read -r tag; do
  [ -z "$tag" ] || grep -qxF "$tag" <<<"$listed" || fail "rpmlint's $tag is not in the README"
done < <(sed -n 's/^[^ ]*: [EW]: \([a-z0-9-]*\).*/\1/p' "$work/rpmlint" | sort -u)
echo "RPM contents, Requires and rpmlint: ok"
