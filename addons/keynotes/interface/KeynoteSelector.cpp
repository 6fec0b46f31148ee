#include "interface/KeynoteSelector.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynoteSelector::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("SKNE"));
}

bool KeynoteSelector::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
