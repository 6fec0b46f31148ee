/*
 * Runs the settings dialog to its end for the text-case command and leaves other events unclaimed.
 */
#include "interface/PreferencesEditor.h"

#include "interface/PreferencesDialog.h"

namespace keynotes {

bool PreferencesEditor::handleEvent(kestrova::Event& event) {
    if (event.type != kestrova::EventType(kCategory, kind::TextCase))
        return false;
    PreferencesDialog dialog;
    dialog.open();
    return true;
}

} // namespace keynotes
