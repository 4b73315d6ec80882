#!/usr/bin/env bash
# The publisher's command with a throwaway key: a repository made from one version and extended
# with the next, its signatures and indices, publishing the same again, and the players' source
# package (contents and lintian's verdict). Small stand-in packages: what they hold does not
# matter here (apt_update_e2e installs the real one).
#   apt_repository_test.sh SOURCE_DIR BUILD_DIR
set -Eeuo pipefail
source_dir=$1
build=$2
source "$(dirname "$0")/../support/e2e_common.sh"

export GNUPGHOME=$work/gnupg
install -d -m 700 "$GNUPGHOME"
stop_agent() {
  local status=$?
  set +e
  gpgconf --kill all 2>/dev/null
  (exit $status)
  cleanup
}
trap stop_agent EXIT
gpg --batch --quiet --passphrase '' --quick-gen-key 'Orvix test publisher <test@orvix.example>' \
  ed25519 sign never
fingerprint=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --export-secret-keys --armor "$fingerprint" >"$work/publisher.asc"

stand_in() {  # stand_in VERSION: a package orvix of that version, printed path
  local dir=$work/stand-in-$1
  mkdir -p "$dir/DEBIAN"
  printf 'Package: orvix\nVersion: %s\nArchitecture: %s\nMaintainer: T <t@orvix.example>\nSection: games\nPriority: optional\nDescription: stand-in\n stand-in\n' \
    "$1" "$(dpkg --print-architecture)" >"$dir/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$dir" "$work/orvix_$1.deb" >/dev/null
  echo "$work/orvix_$1.deb"
}
publish() { "$source_dir/scripts/publish-apt.sh" --build "$build" --repo "$repo" "$@"; }
repo=$work/repo
suite=$(sed -n 's/^Suites: //p' "$build/packaging/apt-source/orvix.sources")
dist=$repo/dists/$suite

# Made from the key's file, then extended by the key's fingerprint in the caller's keyring.
publish --key "$work/publisher.asc" "$(stand_in 1.0.0.0)" >"$work/publish1.out" ||
  fail "the first publication failed: $(cat "$work/publish1.out")"
cp "$dist/InRelease" "$work/InRelease.1"
publish --key "$fingerprint" "$(stand_in 1.0.0.1)" >"$work/publish2.out" ||
  fail "the second publication failed: $(cat "$work/publish2.out")"

# Signed by the key given, both ways: InRelease and Release with Release.gpg.
keyring=$repo/orvix-archive-keyring.gpg
gpgv --keyring "$keyring" "$dist/InRelease" 2>/dev/null || fail "InRelease does not verify"
gpgv --keyring "$keyring" "$dist/Release.gpg" "$dist/Release" 2>/dev/null ||
  fail "Release.gpg does not verify"
gpg --batch --decrypt "$dist/InRelease" 2>/dev/null | cmp -s - "$dist/Release" ||
  fail "InRelease does not hold the current Release"
! cmp -s "$work/InRelease.1" "$dist/InRelease" || fail "the second publication was not signed anew"
for field in 'Origin: Orvix' 'Label: Orvix' "Codename: $suite" 'Components: main' \
             "Architectures: $(dpkg --print-architecture)"; do
  grep -qx "$field" "$dist/Release" || fail "Release lacks '$field': $(cat "$dist/Release")"
done

# The new version beside the old one, and the players' source package in the pool too.
packages=$dist/main/binary-$(dpkg --print-architecture)/Packages
versions=$(awk '/^Package: orvix$/ { p = 1 } /^Package: / && !/orvix$/ { p = 0 }
                p && /^Version: / { print $2 }' "$packages" | sort | xargs)
[ "$versions" = "1.0.0.0 1.0.0.1" ] || fail "the repository holds orvix $versions"
grep -qx 'Package: orvix-apt-source' "$packages" || fail "no orvix-apt-source in the index"
for file in pool/main/o/orvix/orvix_1.0.0.0_*.deb pool/main/o/orvix/orvix_1.0.0.1_*.deb \
            pool/main/o/orvix-apt-source/orvix-apt-source_*_all.deb orvix-apt-source.deb; do
  compgen -G "$repo/$file" >/dev/null || fail "the repository lacks $file"
done

# Publishing the same again changes nothing (the source package comes out byte for byte the same);
# another package under a published version is refused.
sums() { find "$repo/pool" -type f -exec sha256sum {} + | sort; }
before=$(sums)
publish --key "$fingerprint" "$work/orvix_1.0.0.1.deb" >"$work/publish3.out" 2>&1 ||
  fail "publishing the same again failed: $(cat "$work/publish3.out")"
[ "$(sums)" = "$before" ] || fail "publishing the same again changed the pool"
sed -i 's/^ stand-in$/ another build/' "$work/stand-in-1.0.0.1/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/stand-in-1.0.0.1" "$work/other.deb" >/dev/null
! publish --key "$fingerprint" "$work/other.deb" >"$work/publish4.out" 2>&1 ||
  fail "another package under version 1.0.0.1 was published"
[ "$(sums)" = "$before" ] || fail "a refused publication changed the pool"

# The players' source package: the key and a deb822 source naming it.
dpkg-deb --extract "$repo/orvix-apt-source.deb" "$work/source-root"
cmp -s "$work/source-root/usr/share/keyrings/orvix-archive-keyring.gpg" "$keyring" ||
  fail "the source package's key is not the repository's"
sources=$work/source-root/etc/apt/sources.list.d/orvix.sources
configured=$(sed -n 's/^URIs: //p' "$build/packaging/apt-source/orvix.sources")
for field in 'Types: deb' "URIs: $configured" "Suites: $suite" 'Components: main' \
             'Signed-By: /usr/share/keyrings/orvix-archive-keyring.gpg'; do
  grep -qxF "$field" "$sources" || fail "orvix.sources lacks '$field': $(cat "$sources")"
done
[ "$(dpkg-deb --ctrl-tarfile "$repo/orvix-apt-source.deb" | tar -xO ./conffiles)" = \
  /etc/apt/sources.list.d/orvix.sources ] || fail "the source entry is not a conffile"
ORVIX_APT_REPOSITORY=http://127.0.0.1:1/debian/ "$source_dir/packaging/apt/make-apt-source.sh" \
  "$build" "$keyring" "$work/other" >/dev/null
dpkg-deb --fsys-tarfile "$work"/other/orvix-apt-source_*_all.deb |
  tar -xO ./etc/apt/sources.list.d/orvix.sources | grep -qx 'URIs: http://127.0.0.1:1/debian/' ||
  fail "ORVIX_APT_REPOSITORY does not set the address"

lintian --tag-display-limit 0 "$repo/orvix-apt-source.deb" 2>&1 | grep -v "^running with root" >"$work/lintian" || true
cat "$work/lintian"
! grep -qE '^[EW]: ' "$work/lintian" || fail "lintian reports errors or warnings"
echo "repository and source package: ok"
