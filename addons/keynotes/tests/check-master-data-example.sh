#!/bin/sh
# Runs the keynote-master-data example with a fresh per-user folder and pictures, with the Masterspec peer
# and without it. With the peer it checks, in order, the lines it prints: the source dialog, the notice
# with the peer's texts, the review, the launch of the notice's link, and the saved block with the five
# keynotes of the chosen specification; then that the quit kept the notice as shown in the per-user
# settings and that the three dialogs' pictures were written. Without the peer the link goes straight to
# the open dialog, which is cancelled, and no keynote is saved.
# Usage: check-master-data-example.sh RUNNER ADDONS PEER EXAMPLE WORK
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
rm -rf "$5" && mkdir -p "$5/user" "$5/pictures" || { echo "cannot make $5"; exit 1; }
out=$(XDG_DATA_HOME="$5/user" "$1" --addons "$2" --peer "$3" --project "$4/project.json" \
    --scenario "$4/scenario.json" --save "$5/saved.json" --snapshots "$5/pictures") ||
    { printf '%s\n' "$out"; echo "the runner failed"; exit 1; }
printf '%s\n' "$out"
last=0
expect 'add-on masterdata'
expect '  name: Masterspec (stand-in peer)'
expect '> menu item "Link Vurovuza..."'
expect '  dialog 2 opened: resource 32519 "Select Import Source"'
expect '  dialog 3 opened: resource 32532 "Masterspec Notice"'
expect '    item 2 "Specification data supplied under licence."'
expect '  dialog 3 closed: resource 32532 "Masterspec Notice"'
expect '  dialog 2 closed: resource 32519 "Select Import Source"'
expect '  dialog 4 opened: resource 32522 "Vurovuza Review"'
expect '    item 6 "Import" disabled hidden'
expect '  dialog 4 closed: resource 32522 "Vurovuza Review"'
expect '  opened https://masterspec.example/terms'
expect '> show module data'
expect '  module data of keynotes: '
block=$(printf '%s\n' "$out" | grep -F '  module data of keynotes: ')
for text in '<name>Harbour School - Architectural</name></keynote>' \
    '<name>4213A</name><parent>5A000000-0000-4000-8000-000000000001</parent><title>Masonry</title>' \
    '<name>4213A 4.2</name><parent>5A000000-0000-4000-8000-000000000011</parent><title>Mortar</title>' \
    '<name>4213A 4.2.7</name><parent>5A000000-0000-4000-8000-000000000021</parent><title>Mortar class M4</title>' \
    'edit="2024-02-02T10:00:00Z" source="masterspec"><name>C1</name><parent>5A000000-0000-4000-8000-000000000021</parent><title>Site-mixed mortar</title>'; do
    printf '%s\n' "$block" | grep -qF -- "$text" || { echo "MISSING: $text"; exit 1; }
done
[ "$(printf '%s\n' "$block" | grep -o 'source="masterspec"' | wc -l)" = 5 ] ||
    { echo "the saved block does not hold five Masterspec keynotes"; exit 1; }
# The notice was shown to this user: the quit wrote it into the per-user settings.
grep -rqF '<noticeDisplayed>1</noticeDisplayed>' "$5/user" ||
    { echo "the per-user settings do not hold the notice as shown"; exit 1; }
for picture in 2-32519 3-32532 4-32522; do
    for moment in open close; do
        [ -f "$5/pictures/dialog-$picture-$moment.png" ] || { echo "no picture dialog-$picture-$moment.png"; exit 1; }
    done
done

# Without the peer: the open dialog of a local file, cancelled by the scenario; nothing is linked.
out=$(XDG_DATA_HOME="$5/user" "$1" --addons "$2" --project "$4/project.json" \
    --scenario "$4/without-peer.json" --save "$5/saved-without-peer.json") ||
    { printf '%s\n' "$out"; echo "the runner failed without the peer"; exit 1; }
printf '%s\n' "$out"
last=0
expect '> menu item "Link Vurovuza..."'
expect '  open dialog "Vurovuza Import": "Vurovuza Database (*.keynotes)", "CSV (*.csv)", "Text (*.txt)" -> cancelled'
expect '  module data of keynotes: '
printf '%s\n' "$out" | grep -qF 'resource 32519' && { echo "the source dialog opened without the peer"; exit 1; }
printf '%s\n' "$out" | grep -qF '<keynoteDatabase><records/></keynoteDatabase>' ||
    { echo "keynotes were saved without the peer"; exit 1; }
exit 0
