#!/bin/sh
# Runs the bundled Zadovirev example as scripts/run does and checks, in order, the lines it prints: the
# add-on with its version, its 27 menu entries and its three tools, the help page opened and the saved
# block as XML holding the two project packages.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  name: Kestrova Zadovirev"
expect "  Version 3.03 (build 116)"
expect "| Zadovirev Help^ED^EW^EE^EI^ES^32519"
items=$(printf '%s\n' "$out" | grep -F "menu 32500: New Profile..." | awk -F' [|] ' '{print NF}')
[ "$items" = 27 ] || { echo "the menu has $items entries, not 27"; exit 1; }
expect "  tool 'HlvK': Zadovirev"
expect "  tool 'POLE': Extrusion"
expect "  tool 'SLEG': Slab Edge"
expect "  opened https://www.kestrovagroup.example/support/knowledgebase/zadovirev/overview"
expect "  module data of vazideviz: <alignPrefs><presetList><alignPreset><name>Default</name>"
block=$(printf '%s\n' "$out" | grep -F "module data of vazideviz:")
printf '%s\n' "$block" | grep -qF '<profilePrefs><profileThick>0.075</profileThick>' ||
    { echo "the saved block lacks the profile preferences"; exit 1; }
grep -qF '"text": "<alignPrefs>' "$5" || { echo "the saved block is not XML"; exit 1; }
