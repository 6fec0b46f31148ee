/*
 * Each event builds a fresh dialog on the stack; its result is ignored.
 */
#include "tools/ScheduleNotesEditor.h"

#include "tools/ScheduleNotesDialog.h"

namespace joinery {

bool ScheduleNotesEditor::handleEvent(kestrova::Event&) {
    ScheduleNotesDialog dialog;
    dialog.open();
    return true;
}

} // namespace joinery
