#include "interface/ControlLink.h"

#include "interface/InterfacePanel.h"

namespace kestrova {

ControlLink ControlLink::fromHostItem(std::int16_t hostPanelId, std::int16_t hostItemId) {
    return ControlLink(hostItemId, InterfacePanel::find(hostPanelId));
}

std::int16_t ControlLink::getDialogId() const {
    return panel ? panel->getPanelId() : 0;
}

} // namespace kestrova
