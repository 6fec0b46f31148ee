#!/bin/sh
# Runs the bundled Riravozuzo example as scripts/run does and checks, in order, the lines it prints: the
# add-on with its version and its 'ELEC' tool, one "Create Circuit" undo step for the two selected switches
# and the lamp, both switches wired "2-Way", and the circuit with its counts and the switches' positions;
# then the plate creator's message, its two undo steps, and the switch released when the socket goes.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  name: Kestrova Riravozuzo"
expect "  Version 4.02 (build 26)"
expect "  tool 'ELEC': Riravozuzo"
expect "> menu item \"Place Circuit\""
expect "  undo step [electrical] Create Circuit"
expect "  element \"S-001\": type 6, part \"Switch\""
expect "  element \"S-002\": type 6, part \"Switch\""
wired=$(printf '%s\n' "$out" | grep -cF '    symbolWiring[0]: "2-Way"')
[ "$wired" = 2 ] || { echo "$wired switches wired 2-Way, not 2"; exit 1; }
expect "  element \"L-001\": type 7, part \"Ceiling Lamp\""
expect "type 6, part \"Kestrova Circuit Wiring\""
expect "    nSwitches[0]: 2"
expect "    nLights[0]: 1"
expect "    switchX[0]: 1"
expect "    switchX[1]: 3"
expect "    switchY[0]: 0.1"
expect "    switchY[1]: 0.1"
expect "> menu item \"Plate Selector…\""
expect "    item 2 \"Double-click the preferred plate\""
expect "  undo step [electrical] Intialise Plate"
expect "  undo step [electrical] Create Plate"
expect "> delete \"P-001\""
# The second switch, laid out on the plate and released from it at the plate's height.
released=$(printf '%s\n' "$out" | sed -n '/^> delete "P-001"/,$p' | grep -A 3 -F '  element "S-002"')
printf '%s\n' "$released" | grep -qF '    position: (2.92, 0.1), elevation 1.2, angle 0' &&
    printf '%s\n' "$released" | grep -qF '    showInPlatesMVO[0]: 1' ||
    { echo "S-002 not released from its plate: $released"; exit 1; }
plates=$(printf '%s\n' "$out" | grep -cF 'part "Kestrova Riravozuzo Wall Plate"')
[ "$plates" = 0 ] || { echo "the plate outlived its deleted socket"; exit 1; }
