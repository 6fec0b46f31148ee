/*
 * Turns a chosen menu item into an event published through the add-on. handleMenuEvent filters by
 * menu, deals with the help item itself and looks the others up with eventOfItem, whose table
 * follows the order of the menu's items.
 */
#include "CoveringsMenu.h"

#include "CoveringEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"
#include "Src/Environment/System.h"

#include <iterator>

namespace coverings {

using kestrova::EventType;
using kestrova::fourCC;

EventType CoveringsMenu::eventOfItem(std::int32_t item) {
    static const EventType none(0, 0);
    // Items count from 1, so slot 0 is a filler: item 6 gives EditRoofEdges, and items 5, 9 and 12
    // give nothing.
    static const EventType events[] = {none,
                                       {kCategory, kind::ColumnCoverings},
                                       {kCategory, kind::RoofCoverings},
                                       {kCategory, kind::SlabCoverings},
                                       {kCategory, kind::WallCoverings},
                                       none,
                                       {kCategory, kind::EditRoofEdges},
                                       {kCategory, kind::UpdateCoverings},
                                       {kCategory, kind::RepairCoverings},
                                       none,
                                       {fourCC("HOST"), fourCC("EPDB")},
                                       {fourCC("HOST"), fourCC("UEPR")},
                                       none};
    // Thirteen slots, 0 to 12, put the help item just past the table. Adding an item without
    // moving kHelpItem stops the build.
    static_assert(std::size(events) == kHelpItem);
    return item >= 1 && item < kHelpItem ? events[item] : none;
}

CoveringsMenu::CoveringsMenu() : MenuSubscriber(kMenuList, kPromptList, 0, 0) {}

bool CoveringsMenu::handleMenuEvent(kestrova::MenuEvent& event) {
    // Other menus' events must be declined, because the item numbers alone would match.
    if (event.menuResourceId != menuResourceId)
        return false;
    if (event.itemIndex == kHelpItem) {
        kestrova::System::shellOpen(kestrova::String(kHelpAddress));
        return false;
    }
    const EventType type = eventOfItem(event.itemIndex);
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    if (type.category == 0 || !addon)
        return false;
    kestrova::Event command(type);
    return addon->publish(command);
}

} // namespace coverings
