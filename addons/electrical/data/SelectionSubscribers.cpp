#include "data/SelectionSubscribers.h"

#include "ElectricalEvents.h"

namespace electrical {

bool SelectionManager::handleSelection(kestrova::SelectionEvent&) {
    return false;
}

void PlateSelector::getEventTypes(kestrova::EventTypeList& types) {
    types.emplace_back(kCategory, kind::PlateSelector);
    SelectionSubscriber::getEventTypes(types);
}

bool PlateSelector::handleEvent(kestrova::Event& event) {
    if (event.type == kestrova::EventType(kCategory, kind::PlateSelector))
        return false;
    return SelectionSubscriber::handleEvent(event);
}

bool PlateSelector::handleSelection(kestrova::SelectionEvent&) {
    return false;
}

} // namespace electrical
