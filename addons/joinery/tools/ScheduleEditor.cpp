/*
 * Handles the edit command by running the dialog in a scope of its own, so that the dialog is
 * destroyed before a drawing is activated.
 */
#include "tools/ScheduleEditor.h"

#include "tools/ScheduleDialog.h"

#include "Src/Environment/Host.h"
#include "model/Drawing.h"

namespace joinery {

using namespace kestrova;

bool ScheduleEditor::handleEvent(Event& event) {
    Host& host = Host::instance();
    Drawing* drawing = host.getCurrentDrawing();
    const auto* edit = dynamic_cast<const EditScheduleEvent*>(&event);
    {
        ScheduleDialog dialog(edit ? edit->getSchedule() : Guid());
        dialog.open();
        if (Drawing* worksheet = dialog.getWorksheetToShow())
            drawing = worksheet;
    }
    // Null when no drawing was current and the dialog named no worksheet; then nothing is
    // activated.
    if (drawing) {
        host.activateDatabase(drawing);
        host.activateDrawing(drawing);
    }
    return true;
}

} // namespace joinery
