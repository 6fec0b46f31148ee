#include "exchange/Scheduler.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void Scheduler::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kestrova::fourCC("CSDE"));
    types.emplace_back(kCategory, kestrova::fourCC("ATSE"));
    types.emplace_back(kCategory, kestrova::fourCC("USDE"));
}

bool Scheduler::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
