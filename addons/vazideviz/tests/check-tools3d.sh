#!/bin/sh
# Runs the 3D tools example and checks its undo steps and the plan it prints: the member kept its first
# 0.5, the piece split off (1.5 long) was turned to an incline of 90 degrees, and neither keeps a cut.
# Usage: check-tools3d.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  undo step [vazideviz] Split"
expect "  undo step [vazideviz] Rotate"
expect "  undo step [vazideviz] Remove Cuts"
expect "> show the elements of floorPlan"
plan=$(printf '%s\n' "$out" | sed -n '/> show the elements of floorPlan/,$p')
short=$(printf '%s\n' "$plan" | grep -cF "    length[0]: 0.5")
long=$(printf '%s\n' "$plan" | grep -cF "    length[0]: 1.5")
[ "$short" = 1 ] && [ "$long" = 1 ] || { echo "lengths: $short of 0.5, $long of 1.5"; exit 1; }
turned=$(printf '%s\n' "$plan" | grep -cE "    incline\[0\]: -?1\.5708")
[ "$turned" = 1 ] || { echo "$turned members inclined by 90 degrees, not 1"; exit 1; }
cuts=$(printf '%s\n' "$plan" | grep -cF "    numCuts[0]: 0")
[ "$cuts" = 2 ] || { echo "$cuts members without cuts, not 2"; exit 1; }
