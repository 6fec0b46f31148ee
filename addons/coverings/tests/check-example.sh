#!/bin/sh
# Runs the bundled coverings example as scripts/run does and checks, in order, the lines it prints: the
# add-on with its version, the three undo steps of the roof, slab and column tools, and the coverings'
# parameters: the single-plane roof's thickness and pitch, the poly-roof's four planes and the slab's
# and the column's coverings.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "  name: Kestrova Vozidoziz"
expect "  Version 4.05 (build 55)"
expect "  undo step [coverings] Roof Vozidoziz"
expect "  undo step [coverings] Slab Vozidoziz"
expect "  undo step [coverings] Column Vozidoziz"
roofs=$(printf '%s\n' "$out" | grep -cF 'part "Kestrova Roof Covering"')
[ "$roofs" = 5 ] || { echo "$roofs roof coverings, not 5 (the roof and the poly-roof's four planes)"; exit 1; }
expect '  element 454C454D-0000-0000-0000-000000000006: type 6, part "Kestrova Roof Covering"'
expect "    ac_thickness[0]: 0.23094"
expect "    ac_pitch[0]: 0.523599"
expect "    ac_coords[5]: 0.0254, 4, 2"
expect "    ac_coords[9]: 0.0508, 4, 2"
expect 'part "Kestrova Decking"'
expect "    ac_thickness[0]: 0.25"
expect 'part "Column Footing"'
