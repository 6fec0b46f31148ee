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
for f in dialog-1-32516-close.png dialog-2-32516-close.png; do
    [ -s "$6/$f" ] || { echo "no snapshot $f"; exit 1; }
done
for id in L1 L2; do
    grep -qF "\"id\": \"$id\"" "$5" || { echo "the saved project lacks $id"; exit 1; }
done
if grep -qF '"id": "L3"' "$5"; then
    echo "the saved project still holds L3"
    exit 1
fi
