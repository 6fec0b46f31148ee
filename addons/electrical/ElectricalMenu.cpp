/*
 * Turns a choice in the add-on's menu into a published event or, for the help item, into opening a
 * web page. A table maps item numbers to event types, and the host's add-on object publishes the
 * event.
 */
#include "ElectricalMenu.h"

#include "ElectricalEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/System.h"

#include <iterator>

namespace electrical {

using kestrova::EventType;
using kestrova::fourCC;

EventType ElectricalMenu::eventOfItem(std::int32_t item) {
    static const EventType none(0, 0);
    // The item number is the index: slot 0 is a filler because items count from 1, so item 3 gives
    // UpdateCircuit. A new item needs a slot here and a higher kHelpItem, or the static_assert
    // fails.
    static const EventType events[] = {
        none, {kCategory, kind::PlateSelector}, {kCategory, kind::PlaceCircuit},  {kCategory, kind::UpdateCircuit},
        none, {fourCC("HOST"), fourCC("EPDB")}, {fourCC("HOST"), fourCC("UEPR")}, none};
    static_assert(std::size(events) == kHelpItem);
    return item >= 1 && item < kHelpItem ? events[item] : none;
}

ElectricalMenu::ElectricalMenu() : MenuSubscriber(kMenuList, kPromptList, 0, 0) {}

bool ElectricalMenu::handleMenuEvent(kestrova::MenuEvent& event) {
    if (event.menuResourceId != menuResourceId)
        return false;
    if (event.itemIndex == kHelpItem) {
        kestrova::System::shellOpen(kestrova::String(kHelpAddress));
        return true;
    }
    const EventType type = eventOfItem(event.itemIndex);
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    if (type.category == 0 || !addon)
        return true;
    kestrova::Event command(type);
    return addon->publish(command);
}

} // namespace electrical
