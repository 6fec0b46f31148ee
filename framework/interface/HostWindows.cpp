// The host's window queries, defined here since their answers are the dialog layer's ScreenRect.
#include "Src/Environment/Host.h"
#include "interface/DialogAreas.h"
#include "interface/ScreenRect.h"

namespace kestrova {

std::int16_t Host::getActiveWindow() const {
    hostapi::DialogServices* d = host::dialogs();
    return d ? d->getActiveWindow() : 0;
}

ScreenRect Host::getMonitorRect(const ScreenRect& rect) const {
    hostapi::DialogServices* d = host::dialogs();
    hostapi::PanelRect in, out;
    rect.toHostRect(in);
    if (!d || d->getMonitorRect(in, out) != hostapi::err::NoError)
        return ScreenRect();
    return ScreenRect(std::int16_t(out.left), std::int16_t(out.top), std::int16_t(out.right), std::int16_t(out.bottom));
}

} // namespace kestrova
