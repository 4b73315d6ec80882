#!/usr/bin/env bash
# Start-up of the launcher against a bare Qt WebEngine window loading the same page, in one run
# on one virtual display: milliseconds from process start to the window's first paint and to the
# page complete, medians of alternating rounds, and the ratios; the resident memory (KiB) at page
# complete of the program alone and with its web engine processes; then the marks of each
# program (median milliseconds since process start of each step).
#   startup_bench.sh BIN_FOLDER PORTAL_PROGRAM BARE_WINDOW_PROGRAM [ROUNDS]
set -Eeuo pipefail
trap 'echo "startup_bench.sh: failed at line $LINENO" >&2' ERR
bin=$(realpath "$1") portal_program=$(realpath "$2") bare=$(realpath "$3") rounds=${4:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# The portal over https with the build's throwaway authority, which both programs trust through
# SSL_CERT_FILE and the home folder's NSS database.
test_ca=$(dirname "$(dirname "$portal_program")")/test-ca
"$(dirname "$0")/../scripts/test-ca.sh" "$test_ca"
mkdir -p "$work/home" && cp -r "$test_ca/home/.pki" "$work/home/"
export HOME=$work/home SSL_CERT_FILE=$test_ca/ca.pem
"$portal_program" --port 0 --db "$work/portal.db" --request-log "$work/requests.log" \
  --tls-cert "$test_ca/portal.pem" --tls-key "$test_ca/portal.key" >"$work/portal.out" &
until grep -q '^https://' "$work/portal.out" 2>/dev/null; do sleep 0.1; done
export ORVIX_API_BASE=$(head -n 1 "$work/portal.out") ORVIX_TRACE_STARTUP=1
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -p "$work/run" "$work/config" && chmod 700 "$work/run"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$work"

# Resident KiB of a process and of it with all its descendants: "<own> <tree>". A helper process
# may end while it is counted: it counts as nothing.
resident() {
  local own tree=0 pid
  own=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true)
  own=${own:-0}
  for pid in $(ps -o pid= --ppid "$1" || true) ; do tree=$((tree + $(resident "$pid" | cut -d' ' -f2))) ; done
  echo "$own" $((own + tree))
}

# Runs a program until it marks its page complete; prints "<shown ms> <complete ms> <own KiB>
# <tree KiB>" and leaves its marks, relative to the start, in $work/steps.last.
measure() {
  local start err=$work/marks.err
  : >"$err"  # the last program's marks must not be read as this one's
  start=$(date +%s%3N)
  "$@" 2>"$err" &
  local pid=$!
  until grep -qs 'page-complete [0-9]' "$err" && grep -qs 'window-shown [0-9]' "$err"; do
    kill -0 $pid 2>/dev/null || { echo "failed: $*" >&2; cat "$err" >&2; exit 1; }
    sleep 0.02
  done
  local memory
  memory=$(resident $pid)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v start="$start" '/^orvix.startup: / && !seen[$2]++ { print $2, $3 - start }' "$err" \
    >"$work/steps.last"
  local shown complete
  shown=$(grep -m 1 -o 'window-shown [0-9]*' "$err" | cut -d' ' -f2)
  complete=$(grep -m 1 -o 'page-complete [0-9]*' "$err" | cut -d' ' -f2)
  echo $((shown - start)) $((complete - start)) "$memory"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure "$bin/Orvix" >/dev/null  # warms the disk cache; gives the page address to replay
page=$(grep '"action":"user.gameServers"' "$work/requests.log" | head -n 1 |
       sed -e 's/.*"path":"\([^"]*\)".*"query":"\([^"]*\)".*/\1?\2/')
page_url="${ORVIX_API_BASE%/api/}$page"

: >"$work/launcher" ; : >"$work/bare" ; : >"$work/steps" ; : >"$work/bsteps"
for _ in $(seq "$rounds"); do
  measure "$bin/Orvix" >>"$work/launcher"
  cat "$work/steps.last" >>"$work/steps"
  measure "$bare" "$page_url" >>"$work/bare"
  cat "$work/steps.last" >>"$work/bsteps"
done
ls=$(cut -d' ' -f1 "$work/launcher" | median); lc=$(cut -d' ' -f2 "$work/launcher" | median)
bs=$(cut -d' ' -f1 "$work/bare" | median); bc=$(cut -d' ' -f2 "$work/bare" | median)
printf '%-28s %10s %14s\n' "" "window shown" "page complete"
printf '%-28s %8d ms %11d ms\n' "Orvix" "$ls" "$lc" "bare QWebEngineView" "$bs" "$bc"
awk -v ls="$ls" -v bs="$bs" -v lc="$lc" -v bc="$bc" \
  'BEGIN { printf "%-28s %10.2f %14.2f\n", "ratio Orvix / bare", ls / bs, lc / bc }'
lo=$(cut -d' ' -f3 "$work/launcher" | median); lt=$(cut -d' ' -f4 "$work/launcher" | median)
bo=$(cut -d' ' -f3 "$work/bare" | median); bt=$(cut -d' ' -f4 "$work/bare" | median)
printf '\n%-28s %12s %14s\n' "resident at page complete" "program" "with engine"
printf '%-28s %9d KiB %10d KiB\n' "Orvix" "$lo" "$lt" "bare QWebEngineView" "$bo" "$bt"
awk -v lo="$lo" -v bo="$bo" -v lt="$lt" -v bt="$bt" \
  'BEGIN { printf "%-28s %12.2f %14.2f\n", "ratio Orvix / bare", lo / bo, lt / bt }'
# Median milliseconds since start of each step in a file of "<step> <ms>" lines, in their order.
steps() {
  awk '!(($1) in order) { order[$1] = n++ } { print order[$1], $1, $2 }' "$1" |
    sort -k1,1n -k3,3n |
    awk '{ k = $1; name[k] = $2; v[k, ++c[k]] = $3 }
         END { for (k = 0; k in name; k++) printf "  %-26s %6d\n", name[k], v[k, int((c[k] + 1) / 2)] }'
}
printf '\nOrvix start-up steps (median ms since start)\n'
steps "$work/steps"
printf '\nbare QWebEngineView steps\n'
steps "$work/bsteps"
