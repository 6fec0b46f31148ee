#!/bin/sh
# Runs the notes palette example with snapshots and checks, in order, the lines it prints: the schedule
# built and set to rebuild itself, the palette opened, the pick-up storing nothing and the inject one
# undo step, the placed door's rows written, the rebuild run from the event loop after the worksheet came to
# the front, and the saved schedule asking for it; then that the palette's PNG files were written.
# Usage: check-notes-palette-example.sh RUNNER ADDONS PROJECT SCENARIO WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$5" && mkdir -p "$5/snapshots" || { echo "cannot make $5"; exit 1; }
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5/saved.json" --snapshots "$5/snapshots") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect '  undo step [joinery] Update Schedule'
expect 'closed: resource 32515 "Schedule Manager"'
expect 'opened: resource 32526 "Tamberlo Schedule Notes"'
expect '> select "D01", "D02", "D03"'
expect '> select "D04"'
expect '  undo step [joinery] Migrate Element Notes'
expect '> make worksheet "Door Schedule" current'
expect '  element "D04": type 5, part "Panel Door"'
expect '    kestNotes[2]: "C", "N"'
expect '<isAutoRebuild>1</isAutoRebuild>'
# steps FROM TO: the undo steps printed between the two lines.
steps() { printf '%s\n' "$out" | sed -n "/$1/,/$2/p" | grep 'undo step'; }
[ -z "$(steps '> select "D01"' '> place')" ] || { echo "the pick-up made an undo step"; exit 1; }
[ "$(steps '> make worksheet' '> show the elements')" = '  undo step [joinery] Update Schedule' ] ||
    { echo "the worksheet in front was not rebuilt once"; exit 1; }
for moment in open close; do
    ls "$5/snapshots/"*"-32526-$moment.png" >/dev/null 2>&1 || { echo "no $moment snapshot of 32526"; exit 1; }
done
