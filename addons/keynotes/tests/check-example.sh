#!/bin/sh
# Runs the bundled example as scripts/run does and checks, in order, the lines it prints: the add-on
# with its version and nineteen menu items, the migration's undo step, its warning, the help page
# opened and the saved block as XML with the migrated keynotes; and that the saved project's block is XML.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  Version 6.06 (build 89)"
expect "| Vurovuza Help^ED^EW^EE^EI^ES^32507"
items=$(printf '%s\n' "$out" | grep -F "menu 32500: Vurovuza Palette" | awk -F' [|] ' '{print NF}')
[ "$items" = 19 ] || { echo "the menu has $items items, not 19"; exit 1; }
expect "  undo step [keynotes] Migrate Vurovuza Database"
expect "  alert [keynotes] Warning: Migrated keynotes include invalid unique identifiers. The database is migrated but some notes are no longer linked to the database."
expect "  opened https://www.kestrovagroup.example/support/knowledgebase/vurovuza/overview"
expect "  module data of keynotes: <addonPrefs><version>6.06</version></addonPrefs>"
printf '%s\n' "$out" | grep -F "module data of keynotes:" | grep -qF '<name>2.1</name><parent>' ||
    { echo "the saved block lacks the keynote 2.1 under its category"; exit 1; }
grep -qF '"text": "<addonPrefs><version>6.06</version></addonPrefs>' "$5" || { echo "the saved block is not XML"; exit 1; }
