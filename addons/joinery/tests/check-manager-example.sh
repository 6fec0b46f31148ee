#!/bin/sh
# Runs the Schedule Manager example with snapshots and checks, in order, the lines it prints: the
# rebuild question answered "No" (the runner prints a command's alerts before its dialogs); the manager
# with its items' help texts; the element ID filter dialog; the manager closed after New, the rename,
# the filter, the Layout and Labels sections, the layer and the reference; the saved schedules with the
# new one (its filter, element ID pen 255 and shaded elevations); then that the PNG files of the
# manager and of the filter dialog at their opening and close were written.
# Usage: check-manager-example.sh RUNNER ADDONS PROJECT SCENARIO WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$5" && mkdir -p "$5/snapshots" || { echo "cannot make $5"; exit 1; }
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5/saved.json" --snapshots "$5/snapshots") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect 'Confirmation: Should the schedule worksheets be updated to reflect these changes? -> 2'
expect 'opened: resource 32515 "Schedule Manager"'
expect '    item 4 "New" help "Click to insert a new schedule"'
expect 'closed: resource 32510 "Element ID Filter"'
expect 'closed: resource 32515 "Schedule Manager"'
expect '  saved'
expect '<name>Level 3 Doors</name>'
printf '%s\n' "$out" | grep -qF '<name>Level 3 Doors</name><visibleLayer/>' || { echo "no new schedule"; exit 1; }
printf '%s\n' "$out" | grep -qF '<code>L3</code><id>&lt;CO&gt;12</id>' || { echo "the reference or filter was not saved"; exit 1; }
printf '%s\n' "$out" | grep -qF '<idStyle><font>Arial</font><size>2.5</size><pen>255</pen>' ||
    { echo "the element ID pen was not saved as 255"; exit 1; }
printf '%s\n' "$out" | grep -qF '<isShadedElevations>1</isShadedElevations>' || { echo "no shaded elevations"; exit 1; }
n=$(ls "$5/snapshots/"*"-32515-"*.png 2>/dev/null | wc -l)
[ "$n" -ge 2 ] || { echo "no snapshots of 32515 at its opening and close"; exit 1; }
n=$(ls "$5/snapshots/"*"-32510-"*.png 2>/dev/null | wc -l)
[ "$n" -ge 2 ] || { echo "no snapshots of 32510 at its opening and close"; exit 1; }
