#!/bin/sh
# Runs the update example as the README shows: a local plain-HTTP server on 127.0.0.1 serves the versions
# document (python3's http.server on a free port, stopped afterwards), the runner starts the host twice
# with a preference folder of its own, and the lines it prints are checked in order. The first start
# asks the tip question, which nobody answers ("No"), and checks at once; the second checks by hand.
# Usage: check-example.sh RUNNER ADDONS EXAMPLES WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
runner=$1 addons=$2 examples=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data" || exit 1
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$examples/versions" > "$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
port=""
for _ in $(seq 50); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "the local server did not start"; exit 1; }
export KESTROVA_UPDATE_VERSIONS_URL="http://127.0.0.1:$port/21.xml" XDG_DATA_HOME="$work/data"

out=$("$runner" --addons "$addons" --scenario "$examples/first-start.json") || { echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect "  name: Kestrova Update"
expect "  Version 3.01 (build 20)"
expect "opened: resource 32521 \"Tip of the Day\""
expect "opened: resource 32521 \"Kestrova Update\""
expect "There is an update for some of your Kestrova Tools"
grep -qF "<isTipOfTheDay>0</isTipOfTheDay>" "$work/data/Kestrova/com.kestrovagroup.kestrovaupdate.xml" ||
    { echo "the first start did not store the answer"; exit 1; }

out=$("$runner" --addons "$addons" --scenario "$examples/check-by-hand.json") || { echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect "> menu"
expect "  opened https://www.kestrovagroup.example/myKestrova/account"
grep -q '"GET /21.xml HTTP/1.1" 200' "$work/server.log" || { echo "the document was not fetched"; exit 1; }
