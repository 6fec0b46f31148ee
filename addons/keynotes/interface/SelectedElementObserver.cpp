#include "interface/SelectedElementObserver.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

void SelectedElementObserver::getEventTypes(kestrova::EventTypeList& types) {
    (void)types;
}

bool SelectedElementObserver::handleEvent(kestrova::Event&) {
    return false;
}

} // namespace keynotes
