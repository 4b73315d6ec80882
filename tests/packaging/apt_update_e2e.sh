#!/usr/bin/env bash
# The whole update path through the package manager, in a throwaway Debian root made by
# debootstrap: a repository with version N, published with a throwaway key and served over
# loopback HTTP; the players' source package and orvix installed from it with apt-get; N+1
# published and brought by `apt-get update && apt-get upgrade`; then repositories whose signature
# does not verify, from which apt takes nothing. N is the package of this build and N+1 the same
# package under the next version number (packing twice would only cost time).
# Root only (skips with 77 otherwise); needs Debian's mirror for the base system and orvix's
# dependencies (ORVIX_TEST_DEBIAN_MIRROR, default deb.debian.org). The base system and the
# downloaded packages are kept in BUILD_DIR/apt-e2e for the next run. Every command in the root
# runs in mount and process namespaces of its own, so no mount and no process outlives it.
#   apt_update_e2e.sh SOURCE_DIR BUILD_DIR
set -Eeuo pipefail
source_dir=$1
build=$(cd "$2" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a chroot needs root"
  exit 77
fi
source "$(dirname "$0")/../support/e2e_common.sh"
for tool in debootstrap apt-ftparchive gpg python3 unshare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

suite=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)
mirror=${ORVIX_TEST_DEBIAN_MIRROR:-http://deb.debian.org/debian}
keep=$build/apt-e2e
base=$keep/base-$suite
archives=$keep/archives
root=$keep/root
mkdir -p "$archives"
# Nothing may be mounted below the root when it is removed.
drop_root() {
  if grep -q " $root/" /proc/mounts; then
    echo "mounts left below $root: not removed" >&2
    return 1
  fi
  rm -rf "$root"
}
finish() {
  local status=$?
  set +e
  # What apt fetched stays for the next run.
  [ ! -d "$root/var/cache/apt/archives" ] ||
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -nl {} "$archives/" \;
  drop_root || status=1
  gpgconf --kill all 2>/dev/null || true
  (exit $status)
  cleanup
}
trap finish EXIT

# in_root COMMAND...: in the root, with its own /proc (and the host's /dev where debootstrap could
# make no device files), in a mount and PID namespace that end with the command.
in_root() {
  unshare --mount --pid --fork --kill-child sh -c '
    root=$1; shift
    mount -t proc proc "$root/proc"
    [ -c "$root/dev/null" ] || mount --rbind /dev "$root/dev"
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
      DEBIAN_FRONTEND=noninteractive "$@"' sh "$root" "$@"
}
apt_get() {
  in_root apt-get -q -y -o APT::Install-Recommends=false -o Dpkg::Options::=--force-unsafe-io "$@"
}
installed() { in_root dpkg-query -W -f '${Version}' orvix 2>/dev/null; }

# ---- the throwaway root ------------------------------------------------------------------------
if [ ! -d "$base" ]; then
  echo "debootstrap $suite from $mirror (kept in $base)"
  rm -rf "$base.new"
  mkdir -p "$base.new/var/cache/apt/archives"
  find "$archives" /var/cache/apt/archives -maxdepth 1 -name '*.deb' \
    -exec cp -nl {} "$base.new/var/cache/apt/archives/" \; 2>/dev/null || true
  # Its own mount namespace takes its mounts in the root away with it.
  unshare --mount debootstrap --variant=minbase "$suite" "$base.new" "$mirror" \
    >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; fail "debootstrap failed"; }
  find "$base.new/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -nl {} "$archives/" \;
  find "$base.new/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -delete
  mv "$base.new" "$base"
fi
drop_root
cp -a "$base" "$root"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# No service starts in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
rm -f "$root/etc/apt/sources.list"
security=${mirror%/debian}/debian-security
cat >"$root/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
find "$archives" /var/cache/apt/archives -maxdepth 1 -name '*.deb' \
  -exec cp -nl {} "$root/var/cache/apt/archives/" \; 2>/dev/null || true

# ---- keys, packages, the repository and its server ---------------------------------------------
export GNUPGHOME=$work/gnupg
install -d -m 700 "$GNUPGHOME"
new_key() {  # new_key NAME: a throwaway signing key, its secret part in $work/NAME.asc
  gpg --batch --quiet --passphrase '' --quick-gen-key "Orvix $1 <$1@orvix.example>" ed25519 sign \
    never 2>/dev/null
  gpg --batch --export-secret-keys --armor "$1@orvix.example" >"$work/$1.asc"
}
new_key publisher
new_key impostor
publisher=$(gpg --batch --with-colons --list-secret-keys publisher@orvix.example |
            awk -F: '$1 == "fpr" { print $10; exit }')

deb_n=$("$source_dir/packaging/deb/make-deb.sh" "$build" "$work/out") || fail "no package was made"
version_n=$(dpkg-deb --field "$deb_n" Version)
next() { awk -F. -v OFS=. '{ $NF += 1; print }' <<<"$1"; }
version_n1=$(next "$version_n")
version_n2=$(next "$version_n1")
repack() {  # repack VERSION: the package of this build as VERSION, printed path
  local dir=$work/repack out=$work/out/orvix_$1.deb
  rm -rf "$dir"
  dpkg-deb --raw-extract "$deb_n" "$dir"
  sed -i "s/^Version: .*/Version: $1/" "$dir/DEBIAN/control"
  dpkg-deb --root-owner-group -Zgzip -z1 --build "$dir" "$out" >/dev/null
  rm -rf "$dir"
  echo "$out"
}
deb_n1=$(repack "$version_n1")
deb_n2=$(repack "$version_n2")

mkdir -p "$work/site"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/site" 0 >"$work/http.out" 2>&1 &
pids+=($!)
wait_for 15 grep -q 'port [0-9]' "$work/http.out" || fail "the HTTP server did not start"
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.out" | head -n 1)
export ORVIX_APT_REPOSITORY=http://127.0.0.1:$port/debian/
serve() { ln -sfn "$1" "$work/site/debian"; }
publish() {  # publish REPO KEY DEB
  "$source_dir/scripts/publish-apt.sh" --build "$build" --repo "$1" --key "$2" "$3" \
    >>"$work/publish.out" 2>&1 || { cat "$work/publish.out"; fail "publishing $3 failed"; }
}
repo=$work/repo
publish "$repo" "$work/publisher.asc" "$deb_n"
serve "$repo"

# ---- install N through the source package, upgrade to N+1 --------------------------------------
cp "$repo/orvix-apt-source.deb" "$root/tmp/"
apt_get update >"$work/update0.out" 2>&1 || { cat "$work/update0.out"; fail "apt-get update failed"; }
apt_get install /tmp/orvix-apt-source.deb >"$work/source.out" 2>&1 ||
  { cat "$work/source.out"; fail "the source package does not install"; }
grep -qx "URIs: $ORVIX_APT_REPOSITORY" "$root/etc/apt/sources.list.d/orvix.sources" ||
  fail "the source entry does not name the test's repository"
apt_get update >"$work/update1.out" 2>&1 || { cat "$work/update1.out"; fail "apt-get update failed"; }
grep -q "127.0.0.1:$port/debian $suite InRelease" "$work/update1.out" ||
  fail "apt did not read the repository: $(cat "$work/update1.out")"
apt_get install orvix >"$work/install.out" 2>&1 ||
  { tail -n 30 "$work/install.out"; fail "apt-get install orvix failed"; }
[ "$(installed)" = "$version_n" ] || fail "installed: orvix $(installed), not $version_n"
in_root test -x /usr/lib/orvix/Orvix -a -e /usr/lib/orvix/package-install ||
  fail "the program is not in place"
echo "orvix $version_n installed from the repository"

publish "$repo" "$publisher" "$deb_n1"
apt_get update >"$work/update2.out" 2>&1 || { cat "$work/update2.out"; fail "apt-get update failed"; }
apt_get upgrade >"$work/upgrade.out" 2>&1 || { cat "$work/upgrade.out"; fail "apt-get upgrade failed"; }
[ "$(installed)" = "$version_n1" ] || fail "after the upgrade: orvix $(installed), not $version_n1"
in_root apt-cache madison orvix >"$work/madison" 2>&1
grep -q "$version_n " "$work/madison" && grep -q "$version_n1 " "$work/madison" ||
  fail "the repository does not keep both versions: $(cat "$work/madison")"
echo "orvix $version_n1 came with apt-get upgrade"

# ---- repositories whose signature does not verify: apt takes nothing from them -----------------
# Each holds N+2 beside what the good one holds.
sign_as() {  # sign_as KEY DIST: Release signed anew by KEY
  gpg --batch --yes --local-user "$1" --clearsign -o "$2/InRelease" "$2/Release"
  gpg --batch --yes --local-user "$1" --armor --detach-sign -o "$2/Release.gpg" "$2/Release"
}
bad_copy() { rm -rf "$work/bad"; cp -a "$repo" "$work/bad"; }
cases=(
  "signed by another key|NO_PUBKEY"
  "changed after signing|BADSIG"
  "not signed|(is not|no longer) signed"
)
for case in "${cases[@]}"; do
  name=${case%%|*} expected=${case#*|}
  bad_copy
  case $name in
    "signed by another key")
      publish "$work/bad" "$publisher" "$deb_n2"
      sign_as impostor@orvix.example "$work/bad/dists/$suite" ;;
    "changed after signing")
      publish "$work/bad" "$publisher" "$deb_n2"
      sed -i 's/^Label: Orvix$/Label: Orvix2/' "$work/bad/dists/$suite/InRelease" \
        "$work/bad/dists/$suite/Release" ;;
    "not signed")
      publish "$work/bad" "$publisher" "$deb_n2"
      rm "$work/bad/dists/$suite/InRelease" "$work/bad/dists/$suite/Release.gpg" ;;
  esac
  grep -q "Version: $version_n2" "$work/bad/dists/$suite/main/binary-$(dpkg --print-architecture)/Packages" ||
    fail "$name: the copy does not offer $version_n2"
  serve "$work/bad"
  apt_get update >"$work/bad-update.out" 2>&1 || true
  grep -qE "$expected" "$work/bad-update.out" ||
    fail "$name: apt did not refuse the repository: $(cat "$work/bad-update.out")"
  apt_get upgrade >"$work/bad-upgrade.out" 2>&1 || true
  [ "$(installed)" = "$version_n1" ] || fail "$name: orvix $(installed) was installed"
  ! in_root apt-cache madison orvix | grep -q "$version_n2 " || fail "$name: apt offers $version_n2"
  echo "$name: refused ($expected)"
done
serve "$repo"
echo "update through the package manager: ok"
