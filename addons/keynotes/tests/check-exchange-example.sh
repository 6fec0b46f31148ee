#!/bin/sh
# Runs the keynote-exchange example in a copy of its folder (the scenario writes into out/ beside itself)
# with the host's zone at UTC and a fresh per-user folder, checks that the five exported files equal the
# golden files beside the example, and checks, in order, the lines it prints: the four exports and the
# references list answered by their save dialogs, the spreadsheet CSV through the CSV dialog and the
# review, the linked file through the same two dialogs, and the imported and linked keynotes in the saved
# module data.
# Usage: check-exchange-example.sh RUNNER ADDONS EXAMPLE WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$4" && mkdir -p "$4/out" "$4/user" || { echo "cannot make $4"; exit 1; }
cp "$3/scenario.json" "$3/spreadsheet.csv" "$3/linked.csv" "$4/" || exit 1
TZ=UTC0 XDG_DATA_HOME="$4/user" run_example "$1" "$2" "$3/project.json" "$4/scenario.json" "$4/saved.json"
for name in keynotes.keynotes keynotes.csv keynotes.txt keynotes-legacy.csv references.txt; do
    cmp "$4/out/$name" "$3/golden/$name" || { echo "out/$name differs from golden/$name"; exit 1; }
done
expect '  dialog 2 closed: resource 32520 "Keynote Export Options"'
expect '  save dialog "Vurovuza Manager Export": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)", "Legacy CSV (*.csv)" -> "out/keynotes.keynotes" (filter 1)'
expect '-> "out/keynotes.csv" (filter 2)'
expect '-> "out/keynotes.txt" (filter 3)'
expect '-> "out/keynotes-legacy.csv" (filter 4)'
expect '> menu item "Export References..."'
expect '  save dialog "Vurovuza Manager Export": "Text (*.txt)" -> "out/references.txt" (filter 1)'
expect '> menu item "Import Vurovuza..."'
expect '  open dialog "Vurovuza Import": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)" -> "spreadsheet.csv" (filter 2)'
expect '  dialog 6 opened: resource 32514 "CSV Import"'
expect '  dialog 6 closed: resource 32514 "CSV Import"'
expect '  dialog 7 closed: resource 32522 "Vurovuza Review"'
expect '> menu item "Link Vurovuza..."'
expect '  open dialog "Vurovuza Import": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)" -> "linked.csv" (filter 2)'
expect '  dialog 11 closed: resource 32514 "CSV Import"'
expect '  dialog 12 closed: resource 32522 "Vurovuza Review"'
expect '> show module data'
# The saved block holds the two rows with their quoted texts under the category made from the text
# "4. Finishes" (the block spans lines: the description's CR LF is kept).
expect '  module data of keynotes: '
for text in '<name>4.1</name><parent>' '<title>Wall, external</title><description>Three coats</description>' \
    '<name>4.2</name><parent>' '<title>Two &quot;coats&quot; of render</title><description>Scratch coat' \
    '<name>4</name><title>Finishes</title>'; do
    printf '%s\n' "$out" | grep -qF -- "$text" || { echo "MISSING: $text"; exit 1; }
done
# The linked file's keynotes are of source "externalFile" with the file's edit times, under the key of the
# one link record, which is named with the file's full path and holds the CSV dialog's settings.
link=$(printf '%s\n' "$out" | grep -o '<externalFile key="[^"]*"' | cut -d'"' -f2)
[ "$(printf '%s\n' "$link" | wc -w)" = 1 ] || { echo "not one link record: $link"; exit 1; }
for text in "<externalFile key=\"$link\" edit=\"2024-06-01T12:00:00Z\"><name>$4/linked.csv</name><type>csv</type><separator>,</separator><isQuoted>1</isQuoted><isHeader>1</isHeader>" \
    "edit=\"2024-04-03T08:30:00Z\" source=\"externalFile\"><name>6</name><title>Doors</title><specificationId>$link</specificationId>" \
    "edit=\"2024-04-03T08:30:00Z\" source=\"externalFile\"><name>6.1</name><parent>4B4E0000-0000-4000-8000-000000000061</parent><title>Door, flush</title><description>Hardwood veneer</description><reference>S-60</reference><specificationId>$link</specificationId>"; do
    printf '%s\n' "$out" | grep -qF -- "$text" || { echo "MISSING: $text"; exit 1; }
done
[ "$(printf '%s\n' "$out" | grep -o 'source="externalFile"' | wc -l)" = 2 ] ||
    { echo "the saved block does not hold two keynotes of the linked file"; exit 1; }
