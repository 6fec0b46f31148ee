#include "interface/DialogControl.h"

#include <algorithm>

#include "interface/InterfacePanel.h"

namespace kestrova {

DialogControl::DialogControl(InterfacePanel* panel, std::int16_t itemId) : panel_(panel), items_{itemId} {
    if (panel_)
        panel_->addControl(this);
}

bool DialogControl::hasItem(std::int16_t itemId) const {
    return std::find(items_.begin(), items_.end(), itemId) != items_.end();
}

} // namespace kestrova
