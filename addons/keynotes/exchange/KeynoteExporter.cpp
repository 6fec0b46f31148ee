#include "exchange/KeynoteExporter.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void KeynoteExporter::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("EKNE"));
    types.emplace_back(kCategory, kestrova::fourCC("EKNR"));
}

bool KeynoteExporter::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
