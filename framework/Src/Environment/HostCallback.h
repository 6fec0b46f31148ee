#pragma once
// The one way a host callback enters the add-on: when the add-on object exists, the event goes to its
// host-event entry (outermost or nested); any exception goes to the add-on's exception handler, and the
// host always gets 0. Nothing thrown leaves the callback.
#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "hostapi/Codes.h"

namespace kestrova {

template <typename MakeEvent> hostapi::Result raiseHostEvent(bool outermost, MakeEvent makeEvent) {
    Addon* addon = Host::instance().addon;
    if (!addon)
        return hostapi::err::NoError;
    try {
        auto event = makeEvent();
        addon->dispatchHostEvent(event, outermost);
    } catch (...) {
        addon->forgetResetBeforeEntry();
        try {
            addon->handleException();
        } catch (...) {
        }
    }
    return hostapi::err::NoError;
}

} // namespace kestrova
