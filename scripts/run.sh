#!/usr/bin/env bash
# Sets up a fresh machine, builds what the demo needs (the launcher, the reference portal and the
# skin) in the optimised clang tree the test command uses (build/ci, so a machine that runs both
# compiles the program once; a current build is reused), starts the portal on a free loopback
# port with a demo account (demo / demo123) and runs the launcher against it. Without a display
# the launcher runs on a virtual one and a screenshot is saved to out/orvix.png. Logs go to out/.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p out
shots=()
[ -n "${DISPLAY:-}" ] || shots=(--screenshots)
# Each step says when it starts, in seconds since the command did.
step() { echo "$1 (at $SECONDS s)"; }
step "1/3 Checking the machine's packages (scripts/deps.sh run)"
./scripts/deps.sh run "${shots[@]}"
build=build/ci
step "2/3 Building the launcher, the reference portal and the skin ($build; log: out/build.log)"
if ! { cmake --preset ci && cmake --build --preset ci --target Orvix orvix-portal orvix_skin; } \
     >out/build.log 2>&1; then
  tail -n 30 out/build.log
  exit 1
fi

work=$(mktemp -d)
# The portal serves https with a throwaway certificate authority of the demo's own (out/demo-ca),
# which the launcher trusts as a machine trusts one: OpenSSL's SSL_CERT_FILE for its requests, and
# the NSS database of the demo's home folder (out/demo-ca/home, where the launcher also keeps its
# data during the demo) for its web pages.
./scripts/test-ca.sh out/demo-ca
# The display's cookie stays where it was found.
export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
export SSL_CERT_FILE=$PWD/out/demo-ca/ca.pem HOME=$PWD/out/demo-ca/home
mkfifo "$work/portal.out"
"$build/portal/orvix-portal" --port 0 --demo --db "$work/portal.db" \
  --request-log "$work/requests.log" --tls-cert out/demo-ca/portal.pem \
  --tls-key out/demo-ca/portal.key >"$work/portal.out" 2>out/portal.log &
portal=$!
trap 'kill $portal 2>/dev/null; wait $portal 2>/dev/null; rm -rf "$work"' EXIT
exec 3<"$work/portal.out"
read -r base <&3
cat <&3 >>out/portal.log &
export ORVIX_API_BASE=$base
step "3/3 Starting the launcher against the reference portal at $base (sign in as demo / demo123;"
echo "    the launcher's own messages and the web engine's go to out/orvix.log)"

launcher=$PWD/$build/bin/Orvix
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
# The web engine's start-up chatter stays out of the terminal.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --log-level=3"
export QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.webenginecontext.debug=false}"
if [ -n "${DISPLAY:-}" ]; then
  (cd "$work" && "$launcher") >out/orvix.log 2>&1
  exit 0
fi
export SHOT="$PWD/out/orvix.png"
# The screenshot waits for the main page to be asked for (at most a minute) and then for the
# screen to stop changing (at most 30 s more), so that a busy machine does not catch the page
# half-drawn.
(cd "$work" && xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$0" & app=$!
  until=$((SECONDS + 60))
  until grep -q "\"action\":\"user.gameServers\"" requests.log 2>/dev/null ||
        [ $SECONDS -ge $until ]; do sleep 0.2; done
  until=$((SECONDS + 30))
  # Still means unchanged over three uneven gaps in a row, which no looping animation passes.
  import -window root "$SHOT"
  still=0
  while [ $still -lt 3 ] && [ $SECONDS -lt $until ]; do
    sleep "0.$((3 + still * 2))"
    import -window root "${SHOT%.png}.next.png"
    changed=$(compare -metric AE "$SHOT" "${SHOT%.png}.next.png" null: 2>&1 || true)
    mv "${SHOT%.png}.next.png" "$SHOT"
    if [ "${changed%% *}" = 0 ]; then still=$((still + 1)); else still=0; fi
  done
  kill $app; wait $app 2>/dev/null || true' "$launcher") >out/orvix.log 2>&1
echo "No display here: the launcher ran on a virtual one; screenshot saved to out/orvix.png (at $SECONDS s)"
