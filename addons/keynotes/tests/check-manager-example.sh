#!/bin/sh
# Runs the keynote-manager example in a copy of its folder (the scenario writes into out/ beside itself)
# with the host's zone at UTC and a fresh per-user folder, with snapshots; checks that the attribute-keynote
# file and the text-case file equal the golden files beside the example, that the pictures of both dialogs
# (the Manager's on each of its tabs) were written, and, in order, the lines it prints: both file dialogs, the edited
# keynote and the attachment in the saved module data, and the changed text setting.
# Usage: check-manager-example.sh RUNNER ADDONS EXAMPLE WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$4" && mkdir -p "$4/out" "$4/user" "$4/snapshots" || { echo "cannot make $4"; exit 1; }
cp "$3/scenario.json" "$4/" || exit 1
out=$(TZ=UTC0 XDG_DATA_HOME="$4/user" "$1" --addons "$2" --project "$3/project.json" --scenario "$4/scenario.json" \
    --save "$4/saved.json" --snapshots "$4/snapshots") || { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
for name in notes.attkey cases.keycase; do
    cmp "$4/out/$name" "$3/golden/$name" || { echo "out/$name differs from golden/$name"; exit 1; }
done
expect '> menu item "Vurovuza Manager..."'
expect '  save dialog "Keynote Attributes Export": "Keynote Attributes File (*.attkey)" -> "out/notes.attkey" (filter 1)'
expect '> menu item "Text Case..."'
expect '  save dialog "Keynote Text Case Export": "Keynote Text Case File (*.keycase)" -> "out/cases.keycase" (filter 1)'
expect '> show module data'
expect '  module data of keynotes: '
# The edited reference with the stored title and description kept; "Concrete" with 1.1 attached in a record
# without a name; Title Case with the added exception after "mm".
for text in '<name>1.1</name><parent>4B4E0000-0000-4000-8000-000000000001</parent><title>brick wall</title><description>facing brick</description><reference>S-1a</reference>' \
    '<name></name><attribute><type>fill</type><name>Concrete</name><index>3</index></attribute><linkedKeynotes><index><uniqueID>4B4E0000-0000-4000-8000-000000000011</uniqueID>' \
    '<textCaseType>title</textCaseType>' \
    '<caseException><text>mm</text><position>numberEnd</position></caseException><caseException><text>PVC</text><position>wordWhole</position></caseException>'; do
    printf '%s\n' "$out" | grep -qF -- "$text" || { echo "MISSING: $text"; exit 1; }
done
# The Manager opens on its keynote tab and closes on its attribute tab.
for picture in 32527-open 32527-close 32524-open 32524-close; do
    ls "$4/snapshots" | grep -q -- "-$picture.png" || { echo "no picture $picture"; exit 1; }
done
