#pragma once
// The dialog manager's item functions (tree views, mouse state, radio groups), null before the host
// has handed over its service table (or when it lacks the area).
#include "Src/Environment/HostServices.h"
#include "hostapi/DialogItems.h"
#include "hostapi/ServiceTable.h"

namespace kestrova::host {

inline hostapi::DialogItemServices* dialogItems() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->dialogItems : nullptr;
}

} // namespace kestrova::host
