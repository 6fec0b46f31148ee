#!/bin/sh
# Runs the profiles example and checks, in order: New Profile's step and the part "Beam" it stored in the
# chosen folder with its sizes and polygon block, Extract Profile's step and the fill turned at (10, 0),
# Upgrade Object's question and step, and the copy "Post+" of the read-only "Post" in the embedded
# library with its blob blocks and the comment naming "Post", the placed post moved onto it with its
# sizes kept. The saved project keeps the folders and where the new parts are.
# Usage: check-profiles.sh RUNNER ADDONS PROJECT SCENARIO SAVED
set -u
. "$(dirname "$0")/../../../tools/host-runner/tests/example-checks.sh"
run_example "$@"
expect "> menu item \"New Profile...\""
expect "  undo step [vazideviz] New Profile"
expect "> show the part \"Beam\""
expect "  part \"Beam.gsm\" in \"Project Parts\""
expect "    profWide[0]: 0.3"
expect "    profDeep[0]: 0.1"
expect "    length[0]: 2"
expect "    anchorControl[0]: 0"
expect "    1DSC MORVIA_PROFILE:"
expect "      nHoles = 0"
expect "      put 4"
expect "      put 0, 0, 0, 0,"
expect "      0.1, 0.3, 0, 0,"
expect "      !End of polygon"
expect "> menu item \"Extract Profile\""
expect "  undo step [vazideviz] Extract Profile"
expect "  element 454C454D-0000-0000-0000-000000000001: type 6, part \"Beam.gsm\""
expect "    position: (0, 0), elevation 0, angle 90, mirrored"
expect "    incline[0]: -1.5708"
expect "    outline: (10, 0) (10, 0.1) (9.7, 0.1) (9.7, 0)"
expect "> menu item \"Upgrade Object\""
expect "  undo step [vazideviz] Upgrade Object"
expect "Would you like to upgrade this object with the latest features? -> 1"
expect "> show the part \"Post+\""
expect "  part \"Post+.gsm\" in \"Embedded Library\""
expect "    morvia_ID[0]: \"BLOB\""
expect "    1DSC MORVIA_BLOB:"
expect "    2DSC MORVIA_BLOB:"
expect "    3DSC MORVIA_BLOB:"
expect "      \"morviaCleanup\":"
expect "      goto \"morviaCleanup\""
expect "    CTXT MORVIA_BLOB:"
expect "      Post"
expect "  element \"P1\": type 6, part \"Post+.gsm\""
expect "    A[0]: 0.15"
expect "    ZZYZX[0]: 2.4"
expect "    data: BLOB"
for text in '"name": "Office Library"' '"readOnly": true' '"location": "Project Parts/Beam.gsm"' \
    '"location": "Embedded Library/Post+.gsm"' '"location": "Office Library/Post.gsm"'; do
    grep -qF -- "$text" "$5" || { echo "the saved project lacks $text"; exit 1; }
done
