#include "exchange/KeynoteLinker.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynoteLinker::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("LKNE"));
}

bool KeynoteLinker::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
