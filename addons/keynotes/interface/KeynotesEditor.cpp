#include "interface/KeynotesEditor.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynotesEditor::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("KNPE"));
    types.emplace_back(kCategory, kestrova::fourCC("KNPL"));
    types.emplace_back(kCategory, kestrova::fourCC("PLAT"));
}

bool KeynotesEditor::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
