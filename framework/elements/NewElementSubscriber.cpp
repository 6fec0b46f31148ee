/*
 * Passes new-element events on to the subclass's onNewElement and asks the host whether the
 * notified element has a parent.
 */
#include "elements/NewElementSubscriber.h"

#include "elements/DatabaseEvent.h"
#include "model/ElementAreas.h"

namespace kestrova {

bool NewElementSubscriber::handleElementEvent(DatabaseEvent& event) {
    return event.getCode() == hostapi::elemnotify::New && onNewElement(event);
}

bool NewElementSubscriber::hasParentElement() const {
    hostapi::ElementServices* services = host::elements();
    if (!services)
        return false;
    hostapi::ElementRecord record;
    hostapi::UserData userData;
    const hostapi::Result answer = services->getParentElement(record, nullptr, 0, userData);
    // NoUserDataOnNotify still counts as an answer, because the Guid alone decides; a null Guid
    // means no parent.
    return (answer == hostapi::err::NoError || answer == hostapi::err::NoUserDataOnNotify) &&
           !record.header.guid.isNull();
}

} // namespace kestrova
