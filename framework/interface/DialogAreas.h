#pragma once
// The host areas of the dialog manager and of the native drawing contexts, null before the host has
// handed over its service table (or when it lacks the area).
#include "Src/Environment/HostServices.h"
#include "hostapi/Dialogs.h"
#include "hostapi/Drawing.h"
#include "hostapi/Images.h"

namespace kestrova::host {

inline hostapi::DialogServices* dialogs() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->dialogs : nullptr;
}
inline hostapi::DrawingServices* drawing() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->drawing : nullptr;
}

inline hostapi::ImageServices* images() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->images : nullptr;
}

} // namespace kestrova::host
