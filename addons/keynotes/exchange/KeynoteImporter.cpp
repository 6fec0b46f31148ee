#include "exchange/KeynoteImporter.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynoteImporter::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("IKNE"));
}

bool KeynoteImporter::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
