#!/bin/sh
# Runs the keynote-labels example as scripts/run does and checks, in order, the lines it prints: the
# selection, one "Create Label" step for Label Attributes, the wall's new label with its note rows and
# its attachment, no step for Repeat Last Label (an attribute run leaves nothing to repeat), and the
# saved block with the upper-case text setting; and that the saved project keeps the label.
# Usage: check-label-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect '> select "W-001", "S-001"'
expect '> menu item "Label Attributes"'
expect "  undo step [keynotes] Create Label"
expect '> show the elements of floorPlan'
expect ': type 16, part "Kestrova Keynote Label"'
expect '    noteKey[0]: "1.2.3"'
expect '    noteTitle[0]: "BRICK VENEER", "", "", ""'
expect '    noteCategory[0]: "GENERAL", "WALLS"'
expect '    data: <labelAttachment><keynoteList><index><uniqueID>4B4E0000-0000-4000-8000-000000000123</uniqueID>'
expect '> menu item "Repeat Last Label"'
expect '> save'
expect '  module data of keynotes: <addonPrefs><version>6.06</version></addonPrefs>'
steps=$(printf '%s\n' "$out" | grep -cF "undo step [keynotes] Create Label")
[ "$steps" = 1 ] || { echo "$steps undo steps \"Create Label\", not 1"; exit 1; }
labels=$(printf '%s\n' "$out" | grep -cF ': type 16, part')
[ "$labels" = 1 ] || { echo "$labels labels, not 1 (the slab has no attribute keynote)"; exit 1; }
printf '%s\n' "$out" | grep -F "module data of keynotes:" | grep -qF '<textCaseType>upper</textCaseType>' ||
    { echo "the saved block lacks the text case"; exit 1; }
grep -qF '"libraryPart": 1' "$5" || { echo "the saved project lacks the label"; exit 1; }
