#include "exchange/DefaultScheduleTool.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void DefaultScheduleTool::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("MDSE"));
}

bool DefaultScheduleTool::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
