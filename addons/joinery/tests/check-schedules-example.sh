#!/bin/sh
# Runs the bundled scheduling example as scripts/run does and checks, in order, the lines it prints: the
# question of an update from the plan answered "Yes", its undo step, the schedule objects on the
# worksheet "Door Schedule" (C01 and C02 together, D01 and D02 together with their notes in the mended
# order, D03 alone, none for the pivot window P01) on one page, and a second update from the worksheet
# that asks nothing.
# Usage: check-schedules-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect '> menu item "Update Schedule"'
expect "  undo step [joinery] Update Schedule"
expect "  alert [joinery] Confirmation: Would you like to rebuild all the Tamberlo schedules now? -> 1"
expect '> show the elements of worksheet "Door Schedule"'
expect '  element 454C454D-0000-0000-0000-00000000000A: type 6, part "kest_TBPageLayout"'
expect "    nPages[0]: 1"
expect '    kestTBIDs[0]: "C01"'
expect '    kestTBIDs[1]: "C02"'
expect '    kestTBIDs[0]: "D01"'
expect '    kestTBIDs[1]: "D02"'
expect '    kestNotes[0]: "B", "B1"'
expect '    kestNotes[1]: "A", "A1"'
expect '    kestTBIDs[0]: "D03"'
expect '> make worksheet "Door Schedule" current'
expect "  saved"
if printf '%s\n' "$out" | grep -qF '"P01"'; then
    echo "the pivot window has a schedule object"
    exit 1
fi
[ "$(printf '%s\n' "$out" | grep -cF 'undo step [joinery] Update Schedule')" = 2 ] || { echo "not two updates"; exit 1; }
[ "$(printf '%s\n' "$out" | grep -cF 'alert [joinery]')" = 1 ] || { echo "the second update asked"; exit 1; }
