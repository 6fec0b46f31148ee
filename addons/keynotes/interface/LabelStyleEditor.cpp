#include "interface/LabelStyleEditor.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void LabelStyleEditor::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("LBSE"));
}

bool LabelStyleEditor::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
