#!/usr/bin/env bash
# Reports the removal to the portal, then removes what scripts/install.sh installed, the
# launcher's data (downloads, Orvix.ini), its token key and its start with the desktop.
#   scripts/uninstall.sh [--prefix DIR] [--reason TEXT] [--types TEXT]
set -euo pipefail
prefix=$HOME/.local
reason=""
types=""
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --reason) reason=$2; shift 2 ;;
    --types) types=$2; shift 2 ;;
    *) echo "usage: $0 [--prefix DIR] [--reason TEXT] [--types TEXT]" >&2; exit 2 ;;
  esac
done
prefix=$(cd "$prefix" && pwd)
program=$prefix/lib/orvix
manifest=$program/install_manifest.txt
[ -f "$manifest" ] || { echo "no Orvix installation in $prefix" >&2; exit 1; }
if [ -z "$reason" ] && [ -t 0 ]; then
  read -r -p "Why do you remove Orvix? (Enter to skip) " reason
fi
# The report goes out before anything is removed: the library lives in the program folder.
"$program/quenta-report" 1 "$types" "$reason" || true

while IFS= read -r file || [ -n "$file" ]; do
  rm -f -- "$file"
  # Folders the installation made and left empty (icon theme sizes, metainfo, ...).
  dir=$(dirname -- "$file")
  while [ "$dir" != "$prefix" ] && [ "${dir#"$prefix"/}" != "$dir" ] && rmdir -- "$dir" 2>/dev/null; do
    dir=$(dirname -- "$dir")
  done
done <"$manifest"
config=${XDG_CONFIG_HOME:-$HOME/.config}
rm -rf -- "$program" "$prefix/share/orvix" "$config/orvix" "${XDG_STATE_HOME:-$HOME/.local/state}/orvix"
rm -f -- "$config/autostart/orvix.desktop"  # the settings' start with the desktop
echo "Orvix removed from $prefix"
