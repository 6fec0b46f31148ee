#!/bin/sh
# Runs the timber members example and checks, in order, the plan it prints: the member placed wider than
# long turned along its width and stretched to 2.5, its copy turned alike, and the member placed in the
# section lying on the plan at the height it was drawn at, each with its identifier as data.
# Usage: check-members.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "> show the elements of floorPlan"
expect "  element \"M1\": type 6"
expect "    position: (1, 2), elevation 0, angle 90"
expect "    length[0]: 2.5"
expect "    position: (3, 2), elevation 0, angle 90"
expect "    length[0]: 0.5"
expect "  element \"M2\": type 6"
expect "    position: (3, 0.1), elevation 1.5, angle 0"
plan=$(printf '%s\n' "$out" | sed -n '/> show the elements of floorPlan/,$p')
wide=$(printf '%s\n' "$plan" | grep -cF "    profWide[0]: 0.3")
[ "$wide" = 2 ] || { echo "$wide members are 0.3 wide, not 2"; exit 1; }
data=$(printf '%s\n' "$plan" | grep -cF "    data: RECT-001")
[ "$data" = 3 ] || { echo "$data members hold their identifier as data, not 3"; exit 1; }
