#include "elements/SelectionSubscriber.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostCallback.h"
#include "elements/DatabaseEvent.h"
#include "model/ElementAreas.h"

namespace kestrova {

void SelectionSubscriber::getEventTypes(EventTypeList& types) {
    types.push_back(EventType(hostevent::Category, hostevent::Selection));
}

bool SelectionSubscriber::handleEvent(Event& event) {
    auto* selection = dynamic_cast<SelectionEvent*>(&event);
    return selection ? handleSelection(*selection) : false;
}

bool SelectionSubscriber::initialize() {
    // Once per life of the add-on in a host: the flag belongs to the Host object, so a fresh host
    // or a new life after free data installs the callback again.
    bool& installed = Host::instance().installed.selectionNotification;
    if (installed)
        return true;
    installed = true; // set first: a refused installation is not retried in this life
    hostapi::ElementServices* services = host::elements();
    return services && services->installSelectionHandler(&selectionChangeCallback) == hostapi::err::NoError;
}

// Everything from the first step on runs inside the one guarded entry, so nothing thrown leaves the
// callback.
hostapi::Result selectionChangeCallback(const hostapi::Neighbour& selected) {
    return raiseHostEvent(true, [&] {
        Host::instance().addon->resetHostCachesBeforeEntry();
        return SelectionEvent(ElementLink(selected, Host::instance().getCurrentDrawing()));
    });
}

} // namespace kestrova
