/*
 * Passes change notifications on to onElementChange; any other code yields false without calling
 * it.
 */
#include "elements/ChangeElementSubscriber.h"

#include "elements/DatabaseEvent.h"

namespace kestrova {

bool ChangeElementSubscriber::handleElementEvent(DatabaseEvent& event) {
    return event.getCode() == hostapi::elemnotify::Changed && onElementChange(event);
}

} // namespace kestrova
