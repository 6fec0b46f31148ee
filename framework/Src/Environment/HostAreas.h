#pragma once
// The host areas of files, code pages, number texts, file dialogs and system services, null before the
// host has handed over its service table (or when it lacks the area).
#include "Src/Environment/HostServices.h"
#include "hostapi/CharConversion.h"
#include "hostapi/FileDialogs.h"
#include "hostapi/InputOutput.h"
#include "hostapi/NumberFormats.h"
#include "hostapi/System.h"

namespace kestrova::host {

inline hostapi::InputOutputServices* inputOutput() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->inputOutput : nullptr;
}
inline hostapi::CharConversionServices* charConversion() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->charConversion : nullptr;
}
inline hostapi::NumberFormatServices* numberFormats() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->numberFormats : nullptr;
}
inline hostapi::FileDialogServices* fileDialogs() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->fileDialogs : nullptr;
}
inline hostapi::SystemServices* system() {
    hostapi::ServiceTable* t = hostServices();
    return t ? t->system : nullptr;
}

} // namespace kestrova::host
