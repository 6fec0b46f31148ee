#!/bin/sh
# Runs the keynote-palette example with a fresh per-user folder and pictures, and checks, in order, the
# lines it prints: the palette opened over the selected wall, the label its tree's double click made, the
# label tab hiding 1.2.3 (one "Add Vurovuza" step, the label showing only 1.2), the label's leader before
# and after the wall's drag, the style applied to the selected label, and no label after the wall's
# delete; then the palette's pictures at opening and closing, each 280 by 557 (the 276 by 533 palette in
# its frame).
# Usage: check-palette-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED WORKDIR
set -u
rm -rf "$6" && mkdir -p "$6/user" "$6/pictures" || exit 1
out=$(XDG_DATA_HOME="$6/user" "$1" --addons "$2" --project "$3" --scenario "$4" --save "$5" --snapshots "$6/pictures") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect() {
    line=$(printf '%s\n' "$out" | tail -n +"$((last + 1))" | grep -nF -- "$1" | head -n 1 | cut -d: -f1)
    if [ -z "$line" ]; then
        echo "MISSING (or out of order): $1"
        exit 1
    fi
    last=$((last + line))
}
expect '> select "W-001"'
expect '> menu item "Vurovuza Palette"'
expect '  dialog 2 opened: resource 32510 "Vurovuza"'
expect '  undo step [keynotes] Create Label'
expect '  undo step [keynotes] Add Vurovuza'
expect ': type 16, part "Kestrova Keynote Label"'
expect '    leader: (2.5, 0) (3.1, 0) (3.7, 0)'
expect '    noteKey[0]: "1.2"'
expect '> drag "W-001" by (1, 0)'
expect '    leader: (3.5, 0) (4.1, 0) (4.7, 0)'
expect '> select the elements related to "W-001"'
expect '  undo step [keynotes] Apply Label Style'
expect '> delete "W-001"'
expect '> show the elements of floorPlan'
expect '  element "S-001": type 8'
expect '> save'
expect '  dialog 2 closed: resource 32510 "Vurovuza"'
# Ruzevuv, loaded beside, migrates the project, which has no data of its own, in a step of its own.
steps=$(printf '%s\n' "$out" | grep -c "undo step \[keynotes\]")
[ "$steps" = 3 ] || { echo "$steps undo steps, not 3"; exit 1; }
[ "$(printf '%s\n' "$out" | grep -cF ': type 16, part')" = 2 ] || { echo "the label is not shown twice"; exit 1; }
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
for moment in open close; do
    picture="$6/pictures/dialog-2-32510-$moment.png"
    [ -f "$picture" ] || { echo "no picture $picture"; exit 1; }
    [ "$(size "$picture")" = "280 x 557" ] || { echo "$picture is $(size "$picture"), not 280 x 557"; exit 1; }
done
