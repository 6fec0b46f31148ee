#!/bin/sh
# Runs the keynote-audit example as scripts/run does, with snapshots, and checks that it made one undo step
# "Audit Update", wrote the palette at both closings (its tree before and after the repair), and that the
# saved project keeps L1 and L2 and no longer holds L3.
# Usage: check-audit-example.sh RUNNER ADDONS PROJECT SCENARIO SAVED SNAPSHOTS
set -u
rm -rf "$6" && mkdir -p "$6" || { echo "cannot make $6"; exit 1; }
out=$("$1" --addons "$2" --project "$3" --scenario "$4" --save "$5" --snapshots "$6") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
steps=$(printf '%s\n' "$out" | grep -cF "undo step [keynotes] Audit Update")
[ "$steps" = 1 ] || { echo "$steps undo steps \"Audit Update\", not 1"; exit 1; }
# One picture at each of the palette's two closings: before the repair and after it.
closings=$(find "$6" -name 'dialog-*-32516-close.png' -size +0 | wc -l)
[ "$closings" = 2 ] || { echo "$closings snapshots of the palette's closings, not 2"; exit 1; }
for id in L1 L2; do
    grep -qF "\"id\": \"$id\"" "$5" || { echo "the saved project lacks $id"; exit 1; }
done
if grep -qF '"id": "L3"' "$5"; then
    echo "the saved project still holds L3"
    exit 1
fi
