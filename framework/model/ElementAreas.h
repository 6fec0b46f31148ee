#pragma once
// The host areas of the element database and of the 3D window, null before the host has handed over
// its service table (or when it lacks the area).
#include "Src/Environment/HostServices.h"
#include "hostapi/Elements.h"
#include "hostapi/Projection.h"

namespace kestrova::host {

inline hostapi::ElementServices* elements() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->elements : nullptr;
}
inline hostapi::ProjectionServices* projection() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->projection : nullptr;
}

} // namespace kestrova::host
