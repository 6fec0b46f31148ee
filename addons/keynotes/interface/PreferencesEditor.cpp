#include "interface/PreferencesEditor.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void PreferencesEditor::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("PRDE"));
}

bool PreferencesEditor::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
