#include "interface/LabelManager.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void LabelManager::getEventTypes(kestrova::EventTypeList& types) {
    (void)types;
}

bool LabelManager::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
