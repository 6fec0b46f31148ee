#!/bin/sh
# Runs the keynote-exchange example in a copy of its folder (the scenario writes into out/ beside itself)
# with the host's zone at UTC and a fresh per-user folder, checks that the five exported files equal the
# golden files beside the example, and checks, in order, the lines it prints: the four exports and the
# references list answered by their save dialogs, the spreadsheet CSV through the CSV dialog and the
# review, and the imported keynotes in the saved module data.
# Usage: check-exchange-example.sh RUNNER ADDONS EXAMPLE WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$4" && mkdir -p "$4/out" "$4/user" || { echo "cannot make $4"; exit 1; }
cp "$3/scenario.json" "$3/spreadsheet.csv" "$4/" || exit 1
TZ=UTC0 XDG_DATA_HOME="$4/user" run_example "$1" "$2" "$3/project.json" "$4/scenario.json" "$4/saved.json"
for name in keynotes.keynotes keynotes.csv keynotes.txt keynotes-legacy.csv references.txt; do
    cmp "$4/out/$name" "$3/golden/$name" || { echo "out/$name differs from golden/$name"; exit 1; }
done
expect '  dialog 1 closed: resource 32520 "Keynote Export Options"'
expect '  save dialog "Vurovuza Manager Export": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)", "Legacy CSV (*.csv)" -> "out/keynotes.keynotes" (filter 1)'
expect '-> "out/keynotes.csv" (filter 2)'
expect '-> "out/keynotes.txt" (filter 3)'
expect '-> "out/keynotes-legacy.csv" (filter 4)'
expect '> menu item "Export References..."'
expect '  save dialog "Vurovuza Manager Export": "Text (*.txt)" -> "out/references.txt" (filter 1)'
expect '> menu item "Import Vurovuza..."'
expect '  open dialog "Vurovuza Import": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)" -> "spreadsheet.csv" (filter 2)'
expect '  dialog 5 opened: resource 32514 "CSV Import"'
expect '  dialog 5 closed: resource 32514 "CSV Import"'
expect '  dialog 6 closed: resource 32522 "Vurovuza Review"'
expect '> show module data'
# The saved block holds the two rows with their quoted texts under the category made from the text
# "4. Finishes" (the block spans lines: the description's CR LF is kept).
expect '  module data of keynotes: '
for text in '<name>4.1</name><parent>' '<title>Wall, external</title><description>Three coats</description>' \
    '<name>4.2</name><parent>' '<title>Two &quot;coats&quot; of render</title><description>Scratch coat' \
    '<name>4</name><title>Finishes</title>'; do
    printf '%s\n' "$out" | grep -qF -- "$text" || { echo "MISSING: $text"; exit 1; }
done
