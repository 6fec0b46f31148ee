/*
 * Runs the manager dialog when its own event arrives and reports every other event as not handled.
 */
#include "interface/KeynoteManager.h"

#include "interface/KeynoteManagerDialog.h"

namespace keynotes {

bool KeynoteManager::handleEvent(kestrova::Event& event) {
    if (event.type != kestrova::EventType(kCategory, kind::Manager))
        return false;
    KeynoteManagerDialog dialog;
    dialog.open();
    return true;
}

} // namespace keynotes
