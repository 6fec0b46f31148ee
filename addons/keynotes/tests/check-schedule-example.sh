#!/bin/sh
# Runs the keynote-schedules example as scripts/run does and checks, in order, the lines it prints: one
# "Create Schedule" step for Create Schedule..., the layout book with "Sheet A-1" after "Sheet A" and no
# "Temp-" layout, the first page's rows ending at "C.3" and not the last page, the schedule selected for
# Define Template Schedule, one "Create Schedule" step for Update Schedules... with the same layout book;
# that the saved project holds the master layout's template and that the pictures of both dialogs were
# written.
# Usage: check-schedule-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED SNAPSHOTS
set -u
rm -rf "$6" && mkdir -p "$6"
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5" --snapshots "$6") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect() {
    line=$(printf '%s\n' "$out" | tail -n +"$((last + 1))" | grep -nF -- "$1" | head -n 1 | cut -d: -f1)
    [ -n "$line" ] && line=$((line + last))
    if [ -z "$line" ]; then
        echo "MISSING (or out of order): $1"
        exit 1
    fi
    last=$line
}
expect '> menu item "Create Schedule..."'
expect '  undo step [keynotes] Create Schedule'
expect '> show the layout book'
expect '  layout "Sheet A" on "Sheet Master"'
expect '  layout "Sheet A-1" on "Sheet Master"'
expect '  layout "Sheet B" on "Sheet Master"'
expect '> show the elements of layout "Sheet A"'
expect '    noteKey[23]: "C.3"'
expect '    isLastPage[0]: 0'
expect '> select the elements of layout "Sheet A"'
expect '  selected '
expect '> menu item "Define Template Schedule"'
expect '> menu item "Update Schedules..."'
expect '  undo step [keynotes] Create Schedule'
expect '> show the layout book'
expect '  layout "Sheet A-1" on "Sheet Master"'
steps=$(printf '%s\n' "$out" | grep -cF "undo step [keynotes] Create Schedule")
[ "$steps" = 2 ] || { echo "$steps undo steps \"Create Schedule\", not 2"; exit 1; }
if printf '%s\n' "$out" | grep -qF 'layout "Temp-'; then
    echo "a pool layout was left"
    exit 1
fi
grep -qF '<master guid=\"3A570000-0000-0000-0000-000000000001\"><scheduleTemplate>' "$5" ||
    { echo "the saved project holds no template of \"Sheet Master\""; exit 1; }
ls "$6" | grep -q 32515 || { echo "no picture of dialog 32515"; exit 1; }
ls "$6" | grep -q 32526 || { echo "no picture of dialog 32526"; exit 1; }
