#!/bin/sh
# Runs the Schedule Manager example with snapshots and checks, in order, the lines it prints: the
# rebuild question answered "No" (the runner prints a command's alerts before its dialogs); the manager
# closed after New, the rename, the Layout section, the layer and the reference; the saved schedules
# with the new one; then that the PNG files of the manager
# at its opening and its close were written.
# Usage: check-manager-example.sh RUNNER ADDONS PROJECT SCENARIO WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$5" && mkdir -p "$5/snapshots" || { echo "cannot make $5"; exit 1; }
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5/saved.json" --snapshots "$5/snapshots") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect 'Confirmation: Should the schedule worksheets be updated to reflect these changes? -> 2'
expect 'closed: resource 32515 "Schedule Manager"'
expect '  saved'
expect '<name>Level 3 Doors</name>'
printf '%s\n' "$out" | grep -qF '<name>Level 3 Doors</name><visibleLayer/>' || { echo "no new schedule"; exit 1; }
printf '%s\n' "$out" | grep -qF '<code>L3</code>' || { echo "the reference was not saved"; exit 1; }
n=$(ls "$5/snapshots/"*"-32515-"*.png 2>/dev/null | wc -l)
[ "$n" -ge 2 ] || { echo "no snapshots of 32515 at its opening and close"; exit 1; }
