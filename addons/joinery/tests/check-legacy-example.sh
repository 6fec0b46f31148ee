#!/bin/sh
# Runs the example project of an older release as scripts/run does and checks, in order, the lines it
# prints: the migration's undo step, the repair's question and undo step, the stretched door, the first
# schedule item renamed, and the saved block as XML with the two worksheets' schedules and without the
# project block's.
# Usage: check-legacy-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  undo step [joinery] Migrate Schedules"
expect "  undo step [joinery] Audit Ruzevuv"
expect "  alert [joinery] Confirmation: This process will audit the settings of each door/window"
expect '> stretch ('"'"'VSTR'"'"') "D-01"'
expect '    kestWiDoName[0]: "Kestrova Casement 21"'
expect '    kestWiDoName[0]: "Kestrova Pivot 20"'
expect "  saved"
expect "  module data of joinery: <addonPrefs>"
# The saved schedules, in key order: both worksheets' with their codes, "Doors Level 1" with its margins 0.
block=$(printf '%s\n' "$out" | grep -F "  module data of joinery: ")
for text in "<name>Windows</name>" "<code>S-02</code>" "<name>Doors Level 1</name>" "<code>S-01</code>" \
    "<topMargin>0</topMargin>" "<topMargin>17</topMargin>"; do
    printf '%s\n' "$block" | grep -qF -- "$text" || { echo "MISSING in the saved block: $text"; exit 1; }
done
if printf '%s\n' "$out" | grep -qF 'Block schedule'; then
    echo "the project block was read although the worksheets gave schedules"
    exit 1
fi
