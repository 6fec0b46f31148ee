#!/bin/sh
# Runs the bundled Ruzevuv example as scripts/run does and checks, in order, the lines it prints: the
# add-on with its version and eleven menu items, the help page opened and the saved block as XML whose
# schedules keep "Door Schedule" and no longer "Window Schedule" (its 'DLDB' entry swept it on the
# team-work receive); that the saved project's block is XML; and that the note records and the doors' notes
# come back unchanged.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  name: Kestrova Tamberlo"
expect "  Version 6.05 (build 71)"
expect "| Tamberlo Help^ED^EW^EE^EI^ES^32507"
items=$(printf '%s\n' "$out" | grep -F "menu 32500: Schedule Manager" | awk -F' [|] ' '{print NF}')
[ "$items" = 11 ] || { echo "the menu has $items items, not 11"; exit 1; }
expect "  opened https://www.kestrovagroup.example/support/knowledgebase/tamberlo/overview"
expect "  module data of joinery: <addonPrefs><version>6.05</version></addonPrefs>"
block=$(printf '%s\n' "$out" | grep -F "module data of joinery:")
printf '%s\n' "$block" | grep -qF '<scheduleDatabase><records><schedule key="00000001-0000-0000-0000-000000000000"' ||
    { echo "the saved block lacks the schedules"; exit 1; }
printf '%s\n' "$block" | grep -qF '<name>Door Schedule</name>' || { echo "Door Schedule is gone"; exit 1; }
if printf '%s\n' "$block" | grep -qF '<name>Window Schedule</name>'; then
    echo "Window Schedule was not swept"
    exit 1
fi
grep -qF '"text": "<addonPrefs><version>6.05</version></addonPrefs>' "$5" || { echo "the saved block is not XML"; exit 1; }
# The note records, and the doors' notes in both forms (a data block; "kestNotes" rows only), come back
# as the project gave them: the same records text, data blocks and parameter values.
flat() { tr -d ' \t\n' < "$1"; }
given=$(flat "$3")
saved=$(flat "$5")
parts=$(printf '%s\n' "$given" | grep -oE '<presetDatabase>.*</presetDatabase>|"base64":"[^"]*"|\{"name":"kestNotes","rows":\[\[[^}]*\]\],"type":"text"\}|\{"name":"kestDescription","type":"text","value":"[^"]*"\}')
[ "$(printf '%s\n' "$parts" | wc -l)" -ge 7 ] || { echo "the example lacks its notes"; exit 1; }
printf '%s\n' "$parts" | while IFS= read -r part; do
    case "$saved" in
    *"$part"*) ;;
    *) echo "not kept: $part"; exit 1 ;;
    esac
done || exit 1
