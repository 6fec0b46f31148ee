#!/bin/sh
# Runs the notes example in a copy of the scenario (it exports into out/ beside itself) with snapshots,
# and checks, in order, the lines it prints: the Schedule Notes Manager accepted after its edits and its
# export, the door settings dialog with the notes page and the notes picker, the saved notes with the
# category, note and set made in the manager; then that the export holds them and that the PNG files of
# the manager, the picker and the notes page were written.
# Usage: check-notes-example.sh RUNNER ADDONS PROJECT SCENARIO WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$5" && mkdir -p "$5/out" "$5/snapshots" || { echo "cannot make $5"; exit 1; }
cp "$4" "$5/notes.json" || exit 1
out=$("$1" --addons "$2" --project "$3" --scenario "$5/notes.json" --save "$5/saved.json" \
    --snapshots "$5/snapshots") || { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect '  save dialog "Notes Export": "Styles File (*.presets)" -> "out/notes.presets" (filter 1)'
expect 'closed: resource 32529 "Schedule Notes Manager"'
expect '> open the settings dialog of tool 5/0'
expect '  accepted'
expect 'closed: resource 32525 "Schedule Notes Selection"'
expect '  saved'
expect '<name>Glazing</name>'
for name in Glazing "Toughened glass" "Glazed doors"; do
    grep -qF "<name>$name</name>" "$5/out/notes.presets" || { echo "the export lacks $name"; exit 1; }
done
for resource in 32529 32525 32522; do
    ls "$5/snapshots/"*"-$resource-"*.png >/dev/null 2>&1 || { echo "no snapshot of $resource"; exit 1; }
done
