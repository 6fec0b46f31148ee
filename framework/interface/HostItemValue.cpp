#include "interface/HostItemValue.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"

#include "interface/DialogAreas.h"
#include "interface/InterfacePanel.h"

namespace kestrova {

double hostItemValue(std::int16_t panelId, std::int16_t itemId) {
    hostapi::DialogItem item;
    hostapi::DialogServices* d = host::dialogs();
    return d && d->getItem(panelId, itemId, item) == hostapi::err::NoError ? item.value : 0.0;
}

void setHostItemValue(std::int16_t panelId, std::int16_t itemId, double value) {
    if (hostapi::DialogServices* d = host::dialogs())
        d->setItemValue(panelId, itemId, value);
}

std::int32_t publishItemNotification(InterfacePanel& panel, const hostapi::DialogMessage& message, bool clicks) {
    // A palette's page hears its items outside any command (a modal dialog's run inside the command
    // that opened it, where this only counts one level more).
    HostCallbackScope callback(Host::instance().addon);
    const ControlLink link(message.itemId, &panel);
    if (message.code == hostapi::dgmsg::Change) {
        ItemEvent event(6, link, 0);
        panel.handleEvent(event);
    } else if (clicks && (message.code == hostapi::dgmsg::Click || message.code == hostapi::dgmsg::DoubleClick)) {
        ActionEvent event(message.code == hostapi::dgmsg::Click ? 0 : 5, link, 0);
        panel.handleEvent(event);
    }
    return 0;
}

} // namespace kestrova
