#!/usr/bin/env bash
# Packs orvix-apt-source, the players' source package, from a configured build and the
# repository's public key, and prints the package's path.
#   make-apt-source.sh BUILD_DIR KEYRING OUT_DIR
# KEYRING is the key as `gpg --export` writes it. The source entry names the build's repository
# address, or ORVIX_APT_REPOSITORY when that is set (a mirror, a test's own server).
set -euo pipefail
build=$(cd "$1" && pwd)
keyring=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
files=$build/packaging/apt-source
[ -f "$files/control" ] || { echo "$build is not a configured build" >&2; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
doc=$root/usr/share/doc/orvix-apt-source
sources=$root/etc/apt/sources.list.d/orvix.sources
install -d -m 755 "$root/DEBIAN" "${sources%/*}" "$root/usr/share/keyrings" "$doc"
install -m 644 "$keyring" "$root/usr/share/keyrings/orvix-archive-keyring.gpg"
install -m 644 "$files/orvix.sources" "$sources"
if [ -n "${ORVIX_APT_REPOSITORY:-}" ]; then
  sed -i "s|^URIs: .*|URIs: $ORVIX_APT_REPOSITORY|" "$sources"
fi
install -m 644 "$files/copyright" "$doc/copyright"
gzip -9n <"$files/changelog" >"$doc/changelog.gz"
chmod 644 "$doc/changelog.gz"

# The player's edits of the source entry survive upgrades.
echo /etc/apt/sources.list.d/orvix.sources >"$root/DEBIAN/conffiles"
(cd "$root" && find etc usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
{
  cat "$files/control"
  echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)"
} >"$root/DEBIAN/control"
chmod 644 "$root/DEBIAN/"*

# The same key and address give the same bytes, so publishing again adds nothing new.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$files/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$out/orvix-apt-source_$(sed -n 's/^Version: //p' "$files/control")_all.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
