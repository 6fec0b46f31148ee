#!/bin/sh
# Opens a project whose keynote block (the example's, as the add-on saves it, with six keynotes) another
# tool has re-saved: behind a line feed, behind a UTF-8 byte-order mark, and behind both with more white
# space. Each opens as the XML it is, with no migration and no alert, and saves its six keynotes. The same
# block with a value that does not read shows the alert and, on the line after it, where the reader
# stopped.
# Usage: check-reopened.sh RUNNER ADDONS PROJECT SCENARIO WORK-DIR
set -u
runner=$1 addons=$2 project=$3 scenario=$4 work=$5
mkdir -p "$work"

# Plays the scenario on the project with $2 (sed) applied to it, named $1; prints what the runner printed.
play() {
    sed "$2" "$project" >"$work/$1.json"
    "$runner" --addons "$addons" --project "$work/$1.json" --scenario "$scenario" --save "$work/$1-saved.json"
}

for variant in 'line-feed \\n' 'byte-order-mark \\ufeff' 'both \\ufeff\\r\\n\\t '; do
    name=${variant%% *}
    out=$(play "$name" "s/\"text\": \"<addonPrefs>/\"text\": \"${variant#* }<addonPrefs>/") ||
        { echo "$name: the runner failed"; exit 1; }
    printf '%s\n' "$out"
    if printf '%s\n' "$out" | grep -qF -e "Migrate Vurovuza Database" -e "  alert ["; then
        echo "$name: the block was not read as it is"
        exit 1
    fi
    saved=$(printf '%s\n' "$out" | grep -F "module data of keynotes:")
    for keynote in '<name>2</name><title>Finishes</title>' '<name>2.1</name>' '<name>2.2</name>' \
        '<name>3</name><title>Doors</title>' '<name>3.1</name>' '<name>3.2</name>'; do
        printf '%s\n' "$saved" | grep -qF -- "$keynote" || { echo "$name: $keynote was not saved"; exit 1; }
    done
    count=$(printf '%s\n' "$saved" | grep -oF "<keynote key=" | wc -l)
    [ "$count" -eq 6 ] || { echo "$name: $count keynotes saved, not 6"; exit 1; }
done

out=$(play bad 's/edit=\\"2024-01-01T00:00:00Z\\"><name>2.2</edit=\\"soon\\"><name>2.2</') ||
    { echo "bad: the runner failed"; exit 1; }
printf '%s\n' "$out"
alert=$(printf '%s\n' "$out" | grep -nF "  alert [keynotes] Error: The Kestrova Vurovuza data of this project could not be read." |
        head -n 1 | cut -d: -f1)
where=$(printf '%s\n' "$out" | grep -nF "  load error [keynotes] package keynoteDatabase, element records/keynote, line 1, column " |
        head -n 1 | cut -d: -f1)
[ -n "$alert" ] && [ -n "$where" ] && [ "$where" -eq $((alert + 1)) ] ||
    { echo "bad: the alert is not followed by where the reader stopped"; exit 1; }
