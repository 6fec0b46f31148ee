#include "interface/KeynoteManager.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynoteManager::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("MNGE"));
}

bool KeynoteManager::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
