# What every whole-program run starts with; sourced by the scripts under tests/e2e and
# tests/packaging after `set -Eeuo pipefail`. Gives: a work folder ($work) removed at the end,
# `pids` (every process added is ended at the end, after stop_wait seconds with KILL; 10 unless
# set before), time-limited xdotool and xwininfo, `fail`, `wait_for`, and for runs against a
# reference portal `start_portal`, `trust_test_authority`, `post_json`, `prepare_launcher_run` and
# `post_scenario`.
work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  [ $status -eq 0 ] || [ -n "${reported:-}" ] ||
    echo "FAIL: stopped at $failed_at (status $status)" >&2
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    timeout "${stop_wait:-10}" tail --pid="$pid" -f /dev/null 2>/dev/null ||
      kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
# X tools wait on the server; none may hold the test up for good.
xdotool_program=$(type -P xdotool) xwininfo_program=$(type -P xwininfo)
xdotool() { timeout 10 "$xdotool_program" "$@"; }
xwininfo() { timeout 10 "$xwininfo_program" "$@"; }
trap cleanup EXIT
# A command that fails outside a check still names itself.
failed_at="?"
trap 'failed_at="line $LINENO: $BASH_COMMAND"' ERR
fail() { reported=1; echo "FAIL: $*" >&2; exit 1; }
wait_for() {  # wait_for SECONDS COMMAND... (the command runs afresh each time)
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}
# The build's throwaway certificate authority (scripts/test-ca.sh; made once, shared with the other
# suites of the build, found beside the portal program's folder unless ORVIX_TEST_CA_DIR names
# one): start_portal OUT ARGS... starts a reference portal over https with the authority's
# certificate, its base URL then in $portal_base and its origin in $portal_origin; and
# trust_test_authority HOME has what runs next trust the authority as a machine's own settings
# would (SSL_CERT_FILE for libcurl and OpenSSL, an NSS database in HOME for the web engine), never
# by turning verification off.
use_test_authority() {
  [ -n "${test_ca:-}" ] ||
    test_ca=${ORVIX_TEST_CA_DIR:-$(dirname "$(dirname "$(realpath "$portal_program")")")/test-ca}
  "$(dirname "${BASH_SOURCE[0]}")/../../scripts/test-ca.sh" "$test_ca" ||
    fail "no test certificate authority"
}
start_portal() {
  local out=$1
  shift
  use_test_authority
  "$portal_program" --tls-cert "$test_ca/portal.pem" --tls-key "$test_ca/portal.key" "$@" >"$out" &
  pids+=($!)
  wait_for 30 grep -q '^https://' "$out" || fail "the portal did not start"
  portal_base=$(head -n 1 "$out")
  portal_origin=${portal_base%/api/}
}
trust_test_authority() {
  use_test_authority
  mkdir -p "$1"
  cp -r "$test_ca/home/.pki" "$1/"
  export SSL_CERT_FILE=$test_ca/ca.pem HOME=$1
}
post_json() {  # post_json ORIGIN PATH BODY: a test-control request; true when accepted
  local answer
  answer=$(curl -sS --max-time 10 --cacert "$test_ca/ca.pem" -H 'Content-Type: application/json'     --data-binary "$3" "$1$2") && grep -q '"ok":true' <<<"$answer"
}
# A run of the launcher against a reference portal: the program folder $program (the launcher and
# its skin from $bin, as installed), the portal from $portal_program with test control and its
# request log $log, the environment pointed at it and at folders of the run (its home $work/home
# trusting the run's authority), $work/cwd as the current folder, and post_scenario BODY for the
# portal's test control.
prepare_launcher_run() {
  program=$work/program
  mkdir -p "$program" "$work/cwd" "$work/run" "$work/config"
  chmod 700 "$work/run"
  cp "$bin/Orvix" "$program/Orvix"
  ln -s "$bin/Pic" "$program/Pic"
  ln -s "$bin/res" "$program/res"
  local picture
  for picture in "$bin"/*.png; do ln -s "$picture" "$program/"; done
  # The portal and the launcher read the same local clock.
  export TZ=${TZ:-Asia/Shanghai}
  log=$work/requests.log
  start_portal "$work/portal.out" --port 0 --demo --test-control --db "$work/portal.db" \
    --request-log "$log"
  export ORVIX_API_BASE=$portal_base
  # The run keeps its web sessions and caches to itself, away from the home folder.
  trust_test_authority "$work/home"
  export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  export XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
  [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
  cd "$work/cwd"
}
post_scenario() { post_json "$portal_origin" /_test/scenario "$1"; }
# Whether the first signed-in page asked for since line MARK of the portal's log has loaded: the
# engine asks for the page's icon once it has, with the cookies it holds by then. A launcher ended
# before that may never have taken the cookie the page's answer carries.
page_loaded_since() {  # page_loaded_since MARK
  tail -n "+$(($1 + 1))" "$log" |
    awk '/"action":"user.gameServers"/ && /ssid=[0-9a-f]/ { on = 1 } on' |
    grep '"path":"/favicon.ico"' | grep -q orvix_visitor
}
