/*
 * Passes an event on to onElementEdit only when both its code and its dynamic type say edit.
 */
#include "elements/EditElementSubscriber.h"

#include "elements/DatabaseEvent.h"

namespace kestrova {

bool EditElementSubscriber::handleElementEvent(DatabaseEvent& event) {
    auto* edit = dynamic_cast<ElementEditEvent*>(&event);
    return event.getCode() == hostapi::elemnotify::Edited && edit && onElementEdit(*edit);
}

} // namespace kestrova
