#!/bin/sh
# Runs the assemblies example and checks its undo steps and the plans it prints: the three members and
# the new assembly object at the origin (plan 1), all four turned by 90 degrees about the origin (plan 2),
# back at their first placement after To Plan (plan 3), and the three aligned members starting at x 0
# with the lowest y of their boxes (half their width of 0.1 below their positions) at 0, 1.5 and 3.
# Usage: check-assemblies.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  undo step [vazideviz] New Assembly"
expect "  undo step [vazideviz] Set Model Home"
expect "  undo step [vazideviz] Go To Plan"
expect "  undo step [vazideviz] Alignment"
expect "opened: resource 32524 \"Alignment\""
# The lines of the n-th plan printed.
plan() {
    printf '%s\n' "$out" | awk -v n="$1" '/^> /{ k += /^> show the elements of floorPlan/; on = /^> show the elements of floorPlan/ && k == n; next } on'
}
first=$(plan 1)
[ "$(printf '%s\n' "$first" | grep -cF 'part "Assembly"')" = 1 ] || { echo "no one assembly object in plan 1"; exit 1; }
printf '%s\n' "$first" | grep -qF "    position: (0, 0), elevation 0, angle 0" || { echo "the assembly is not at the click"; exit 1; }
printf '%s\n' "$(plan 2)" | grep -qF "    position: (-5, 1), elevation 0, angle 90" || { echo "the group did not turn"; exit 1; }
back=$(plan 3)
[ "$back" = "$first" ] || { echo "To Plan did not bring the group back to where it was made"; exit 1; }
aligned=$(plan 4)
for member in "A1 0.05" "A2 1.55" "A3 3.05"; do
    id=${member% *}
    y=${member#* }
    at=$(printf '%s\n' "$aligned" | grep -A1 -F "  element \"$id\"" | tail -n 1)
    [ "$at" = "    position: (0, $y), elevation 0, angle 0" ] || { echo "$id: $at"; exit 1; }
done
