#include "exchange/Auditor.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void Auditor::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("AKNE"));
}

bool Auditor::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
