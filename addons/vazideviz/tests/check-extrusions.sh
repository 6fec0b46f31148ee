#!/bin/sh
# Runs the extrusions example and checks, in order, the plan it prints: the extrusion placed with Space
# held on the fill's edge runs along the fill's closed square from the fill's first vertex, and the four
# slab edges made at the slab's vertex (4, 0) moved by (1, 0) with their dragged slab, each hanging under
# the slab at 2.8 and turned along its edge.
# Usage: check-extrusions.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "> show the elements of floorPlan"
expect "    position: (4, 0), elevation 0, angle 0"
expect "    pathNEdges[0]: 4"
expect "    pathEdgeCoor[1]: 0, 4, 0"
expect "    pathEdgeCoor[2]: -4, 4, 0"
expect "    pathEdgeCoor[3]: -4, 0, 0"
expect "    position: (5, 0), elevation 2.8, angle 90"
expect "    edge_index[0]: 3"
expect "    position: (5, 4), elevation 2.8, angle 180"
expect "    position: (1, 4), elevation 2.8, angle 270"
expect "    position: (1, 0), elevation 2.8, angle 0"
plan=$(printf '%s\n' "$out" | sed -n '/> show the elements of floorPlan/,$p')
edges=$(printf '%s\n' "$plan" | grep -cF "    edge_index[0]: ")
[ "$edges" = 4 ] || { echo "$edges slab edges, not 4"; exit 1; }
