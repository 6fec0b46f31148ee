#pragma once
// SettingsPanel: a page that lives in a host settings dialog. It is a panel on a page resource, sized by
// the resource, plus the string list whose first text names the page in the host dialog.
#include <cstdint>

#include "interface/InterfacePanel.h"

namespace kestrova {

class SettingsPanel : public InterfacePanel {
public:
    SettingsPanel(std::int16_t pageResourceId, std::int16_t titleListId)
        : InterfacePanel(pageResourceId, true), titleListId(titleListId) {}

    std::int16_t getTitleListId() const { return titleListId; }

private:
    std::int16_t titleListId;
};

} // namespace kestrova
