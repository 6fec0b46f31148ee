#!/bin/sh
# Runs the object upkeep example and checks, in order: the repair's question and step, the old curved
# timber raised by its offset, the swap's summary and step, the display order's step, and the plan with
# the door and the members on their tools' parts and the display orders by height.
# Usage: check-upkeep.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "> menu item \"Repair Object\""
expect "  undo step [vazideviz] Repair/Update Object"
expect "Do you want all the objects in this project to be checked and repaired as necessary? -> 1"
expect "  element \"C1\": type 6"
expect "    position: (0, 0), elevation 0.1, angle 0"
expect "    zOffset[0]: 0.1"
expect "> menu item \"Swap Object\""
expect "  undo step [vazideviz] Swap Object"
expect "    item 8 \"1\""
expect "    item 9 \"Front Door\""
expect "    item 17 \"2\""
expect "    item 18 \"Regular Profile\""
expect "  undo step [vazideviz] Set Display Order"
expect "  element \"C1\": type 6, part \"Old Curved Timber\", display order 4"
expect "  element \"D1\": type 5, part \"Front Door\", display order 5"
expect "  element \"F1\": type 6, part \"Regular Profile\", display order 1"
expect "  element \"F2\": type 6, part \"Regular Profile\", display order 14"
plan=$(printf '%s\n' "$out" | sed -n '/display order 4/,$p')
if printf '%s\n' "$plan" | grep -qF "oldFinish"; then
	echo "a parameter only the old part had is still there"
	exit 1
fi
