#pragma once
// What the controls over one host item share: the item's value (check state, chooser value, number),
// and its change and click notifications as interface events of the item with value 0.
#include <cstdint>

#include "hostapi/Dialogs.h"

namespace kestrova {

class InterfacePanel;

// 0 when the host has no such item.
double hostItemValue(std::int16_t panelId, std::int16_t itemId);
void setHostItemValue(std::int16_t panelId, std::int16_t itemId, double value);
// Change: ItemEvent sub-kind 6; with clicks also Click: ActionEvent 0 and DoubleClick: ActionEvent 5.
std::int32_t publishItemNotification(InterfacePanel& panel, const hostapi::DialogMessage& message, bool clicks);

} // namespace kestrova
