#!/bin/sh
# Runs the stairs example and checks, in order, what it prints: the stair clicked as a flight, a landing
# and a flight that turns at its end, its two railings (the left, inner one first) following it when it
# is dragged, and a second stair traced from the polyline with Space held.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  input 'ILIN' \"Click to add a node to the stair path\" from (0, 0, 0) -> answered"
expect "  input 'ILIN' \"Click to add a node to the stair path\" from (4.2, 0, 0) -> answered"
expect "  input 'ILIN' \"Click to add a node to the stair path\" from (7.2, 0, 0) -> answered"
expect "  undo step [stairs] Place Railings"
expect "  input 'IPOI' \"Select the stair side(s) to place railings\", cursor form 36 -> answered"
expect "> show the elements of floorPlan"
expect "  element \"ST-001\": type 6, part \"Kestrova Stair\""
expect "    position: (1, 0.5), elevation 0, angle 0"
expect "    nFlights[0]: 3"
expect "    flightType[1]: \"Landing\""
expect "    legLength[1]: 1.2"
expect "    legLength[3]: 3"
expect "    legLength[4]: 0"
expect "    legX[3]: 6.7"
expect "    legX[3]: 7.7"
expect "  element \"ST-002\": type 6, part \"Kestrova Stair\""
expect "    position: (7.2, -3), elevation 0, angle 180"
expect "    legLength[3]: 0"
plan=$(printf '%s\n' "$out" | sed -n '/> show the elements of floorPlan/,$p')
count() { printf '%s\n' "$plan" | grep -cF -- "$1"; }
[ "$(count 'part "Kestrova Railing"')" = 2 ] || { echo "not two railings"; exit 1; }
[ "$(count '    position: (1, 0.5), elevation 0, angle 0')" = 3 ] || { echo "the railings did not follow the stair"; exit 1; }
[ "$(count '    legN[0]: 4')" = 2 ] || { echo "the railings do not have the four legs of their sides"; exit 1; }
[ "$(count '    flightType[1]: "Landing"')" = 2 ] || { echo "the traced stair is not a flight, a landing and a flight"; exit 1; }
