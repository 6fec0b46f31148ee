#!/bin/sh
# Runs the bundled coverings example as scripts/run does and checks, in order, the lines it prints: the
# add-on with its version, the three undo steps of the roof, slab and column tools, and the coverings'
# parameters: the single-plane roof's thickness and pitch, the poly-roof's four planes and the slab's
# and the column's coverings; then the wall tool's two side clicks and the three wall coverings; then
# the roof edge editor's undo step, the detail it wrote into the poly-roof's first covering and its
# dialog's two snapshots (written beside SAVED); then a dragged wall, a deleted slab, the update and the
# repair.
# Usage: check-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
snapshots="$5.snapshots"
rm -rf "$snapshots" && mkdir -p "$snapshots" || { echo "cannot make $snapshots"; exit 1; }
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5" --snapshots "$snapshots") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect "  name: Kestrova Vozidoziz"
expect "  Version 4.05 (build 55)"
expect "  undo step [coverings] Roof Vozidoziz"
expect "  undo step [coverings] Slab Vozidoziz"
expect "  undo step [coverings] Column Vozidoziz"
roofs=$(printf '%s\n' "$out" | sed '/^> drag/,$d' | grep -F 'part "Kestrova Roof Covering"' | sort -u | wc -l | tr -d ' ')
[ "$roofs" = 5 ] || { echo "$roofs roof coverings, not 5 (the roof and the poly-roof's four planes)"; exit 1; }
expect '  element 454C454D-0000-0000-0000-000000000006: type 6, part "Kestrova Roof Covering"'
expect "    ac_thickness[0]: 0.23094"
expect "    ac_pitch[0]: 0.523599"
expect "    ac_coords[5]: 0.0254, 4, 2"
expect "    ac_coords[9]: 0.0508, 4, 2"
expect 'part "Kestrova Decking"'
expect "    ac_thickness[0]: 0.25"
expect 'part "Column Footing"'
# The wall tool: the L of W-001 and W-002 in one group, W-003 (a T joint) in another, one click each.
expect '> menu item "Wall Vozidoziz..."'
expect "  undo step [coverings] Wall Vozidoziz"
clicks=$(printf '%s\n' "$out" | grep -cF '"Click for the Side", cursor form 36 -> answered')
[ "$clicks" = 2 ] || { echo "$clicks side clicks, not 2"; exit 1; }
expect '  element 454C454D-0000-0000-0000-000000000011: type 6, part "Kestrova Wall Covering"'
expect "    ac_wall_length[0]: 5.1"
expect "    ac_refside[0]: 1"
expect "    ac_side_poly[0]: 2.4, 0, 2.6, 3"
expect "    ac_wd_poly[0]: 0.1016, 3.1, 0.9, 3.1, 2.4, 1.9, 2.4, 1.9, 0.9"
expect "    ac_angles[0]: 1.5708, 2.35619"
expect "    ac_angles[1]: 0.785398, 0.785398"
expect '  element 454C454D-0000-0000-0000-000000000014: type 6, part "Kestrova Wall Covering"'
expect "    ac_wall_length[0]: 4.1"
expect "    ac_angles[0]: 2.35619, 1.5708"
expect '  element 454C454D-0000-0000-0000-000000000017: type 6, part "Kestrova Wall Covering"'
expect "    ac_wall_length[0]: 2.9"
expect "    ac_refside[0]: 0"
# Edit Roof Edges: an eaves side of the poly-roof's first plane made Barge/Fascia, one undo step.
expect '> menu item "Edit Roof Edges..."'
expect "  undo step [coverings] Repair Vozidoziz"
expect "    edge_set[0]: -1.5708"
for phase in open close; do
    ls "$snapshots/"*"-32511-$phase.png" >/dev/null 2>&1 || { echo "no $phase snapshot of the edge editor"; exit 1; }
done
# W-003 dragged by (1, 0): its covering follows. The slab deleted: its covering goes with it. The update of
# the poly-roof, then the repair of every covering (asked, the first button): new elements, the same values.
expect '> drag "W-003" by (1, 0)'
expect '> delete "S-001"'
expect '> menu item "Update Vozidoziz..."'
expect "  undo step [coverings] Update Vozidoziz"
expect '> menu item "Repair Vozidoziz..."'
expect "  undo step [coverings] Update Styles"
expect "  alert [coverings] Confirmation: Would you like to repair all the coverings in this project now? -> 1"
# The elements shown last, each element's lines after its own.
last=$(printf '%s\n' "$out" | grep -nF '> show the elements of floorPlan' | tail -n 1 | cut -d: -f1)
after=$(printf '%s\n' "$out" | sed -n "${last},\$p")
if printf '%s\n' "$after" | grep -qF 'part "Kestrova Decking"'; then
    echo "the deleted slab's covering is still there"
    exit 1
fi
roofs=$(printf '%s\n' "$after" | grep -cF 'part "Kestrova Roof Covering"')
[ "$roofs" = 5 ] || { echo "$roofs roof coverings after the repair, not 5"; exit 1; }
for old in 11 14 17; do
    if printf '%s\n' "$after" | grep -qF "element 454C454D-0000-0000-0000-0000000000$old:"; then
        echo "wall covering $old was not recreated"
        exit 1
    fi
done
# shown ELEMENT LINE: the line is one of the element's own lines in the last listing.
shown() {
    printf '%s\n' "$after" | awk -v e="  element $1:" -v l="$2" \
        'index($0, e) == 1 { inside = 1; next } /^  element / { inside = 0 } inside && $0 == l { found = 1 }
         END { exit !found }' || { echo "MISSING in the last listing: $1 $2"; exit 1; }
}
shown 454C454D-0000-0000-0000-00000000001E "    ac_wall_length[0]: 5.1"
shown 454C454D-0000-0000-0000-00000000001F "    ac_wall_length[0]: 4.1"
shown 454C454D-0000-0000-0000-000000000024 "    position: (63.6, -0.1), elevation 0, angle 270"
shown 454C454D-0000-0000-0000-000000000024 "    ac_wall_length[0]: 2.9"
shown 454C454D-0000-0000-0000-000000000024 "    ac_refside[0]: 0"
