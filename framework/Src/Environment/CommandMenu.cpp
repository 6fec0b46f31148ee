/*
 * Turns a menu pick into an event by mapping the item number to a kind, and passes back what
 * publishing it gave.
 */
#include "CommandMenu.h"

#include "Addon.h"
#include "Host.h"
#include "HostEvents.h"
#include "System.h"

namespace kestrova {

bool CommandMenu::handleMenuEvent(MenuEvent& event) {
    if (event.menuResourceId != menuResourceId)
        return false;
    const std::int32_t item = event.itemIndex;
    // Tested before the lookup, so kindOfItem is never asked about the help item.
    if (item == helpItem) {
        System::shellOpen(String(helpAddress));
        return false;
    }
    const std::uint32_t kind = kindOfItem(item);
    Addon* addon = Host::instance().addon;
    if (kind == 0 || !addon)
        return false;
    Event command(EventType(category, kind));
    return addon->publish(command);
}

} // namespace kestrova
