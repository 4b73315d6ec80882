#!/usr/bin/env bash
# Publishes Debian packages in a signed APT repository, made by the first run and extended by the
# later ones: each new version goes in beside the older ones.
#   publish-apt.sh --key FILE|FINGERPRINT --repo DIR [--build DIR] DEB...
# --key is the publisher's OpenPGP key: a file with its secret key (imported into a keyring that
# lasts as long as this run), or the fingerprint of a secret key in the caller's keyring
# ($GNUPGHOME). --build is the configured build whose repository address and suite the players'
# source package names (default build/ci; ORVIX_APT_REPOSITORY overrides the address).
# DIR gets pool/ (every version published), dists/<suite>/ (the indices by apt-ftparchive, and
# Release signed by gpg as InRelease and Release.gpg), and at the top orvix-archive-keyring.gpg
# (the key) and orvix-apt-source.deb (the players' source package, also in the pool).
set -euo pipefail
usage() { sed -n '4,4s/^#  *//p' "$0" >&2; exit 2; }
die() { echo "publish-apt.sh: $*" >&2; exit 1; }

top=$(cd "$(dirname "$0")/.." && pwd)
key="" repo="" build=$top/build/ci debs=()
while [ $# -gt 0 ]; do
  case $1 in
    --key) key=${2:-}; shift 2 || usage ;;
    --repo) repo=${2:-}; shift 2 || usage ;;
    --build) build=${2:-}; shift 2 || usage ;;
    -*) usage ;;
    *) debs+=("$(realpath "$1")"); shift ;;
  esac
done
[ -n "$key" ] && [ -n "$repo" ] && [ ${#debs[@]} -gt 0 ] || usage
"$top/scripts/deps.sh"
sources=$build/packaging/apt-source/orvix.sources
[ -f "$sources" ] || die "$build is not a configured build (cmake --preset ci)"
suite=$(sed -n 's/^Suites: *//p' "$sources")
mkdir -p "$repo"
repo=$(realpath "$repo")

work=$(mktemp -d)
cleanup() {
  # A keyring of this run's own: its agent ends with it.
  [ "${GNUPGHOME:-}" != "$work/gnupg" ] || gpgconf --kill all 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -f "$key" ]; then
  export GNUPGHOME=$work/gnupg
  install -d -m 700 "$GNUPGHOME"
  gpg --batch --quiet --import "$key" || die "no key in $key"
  key=$(gpg --batch --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
fi
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || die "no secret key $key"
gpg --batch --export --export-options export-minimal "$key" >"$work/orvix-archive-keyring.gpg"

# One suite per repository: the packages are built for one Debian release.
for made in "$repo"/dists/*/; do
  [ ! -d "$made" ] || [ "$(basename "$made")" = "$suite" ] ||
    die "$repo holds suite $(basename "$made"), the build is for $suite: another repository"
done

source_deb=$("$top/packaging/apt/make-apt-source.sh" "$build" "$work/orvix-archive-keyring.gpg" \
             "$work")
# Into the pool beside what is there; a version published once keeps its bytes.
for deb in "$source_deb" "${debs[@]}"; do
  name=$(dpkg-deb --field "$deb" Package) || die "$deb is not a Debian package"
  file=$(dpkg-deb --show --showformat '${Package}_${Version}_${Architecture}.deb' "$deb")
  folder=$repo/pool/main/${name:0:1}/$name
  if [ -e "$folder/$file" ]; then
    cmp -s "$deb" "$folder/$file" || die "$file is published already, with other contents"
  else
    install -D -m 644 "$deb" "$folder/.$file.new"
    mv "$folder/.$file.new" "$folder/$file"
  fi
done

# The indices of every architecture the pool has packages for (architecture "all" goes in each).
archs=$( (dpkg --print-architecture
          find "$repo/pool" -name '*.deb' | sed -n 's/.*_\([^_]*\)\.deb$/\1/p') | grep -vx all | sort -u)
dist=$repo/dists/$suite
for arch in $archs; do
  index=$dist/main/binary-$arch
  mkdir -p "$index"
  (cd "$repo" && apt-ftparchive --arch "$arch" packages pool/main) >"$index/Packages"
  gzip -9nc "$index/Packages" >"$index/Packages.gz"
  xz -c "$index/Packages" >"$index/Packages.xz"
done
release=APT::FTPArchive::Release
apt-ftparchive -o "$release::Origin=Orvix" -o "$release::Label=Orvix" \
  -o "$release::Suite=$suite" -o "$release::Codename=$suite" -o "$release::Components=main" \
  -o "$release::Architectures=$(xargs <<<"$archs")" \
  -o "$release::Description=the Orvix launcher and its package source" \
  release "$dist" >"$work/Release"
install -m 644 "$work/Release" "$dist/Release"

# Each signature is written whole before it replaces the last one.
gpg --yes --local-user "$key" --digest-algo SHA512 --clearsign -o "$work/InRelease" "$dist/Release"
gpg --yes --local-user "$key" --digest-algo SHA512 --armor --detach-sign -o "$work/Release.gpg" \
  "$dist/Release"
install -m 644 "$work/InRelease" "$work/Release.gpg" "$dist/"
install -m 644 "$work/orvix-archive-keyring.gpg" "$repo/"
install -m 644 "$source_deb" "$repo/orvix-apt-source.deb"
echo "Repository $repo, suite $suite, signed by $key:"
(cd "$repo" && find pool -name '*.deb' | sort)
