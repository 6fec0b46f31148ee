#pragma once
// CommandMenu: a product's menu whose items publish the product's command events through the add-on
// object, a tool carrying each one out; the help item opens the product's help page instead.
#include "HostSubscribers.h"

#include <cstdint>

namespace kestrova {

class CommandMenu : public MenuSubscriber {
public:
    // kindOfItem gives the command kind of an item number, 0 for items that publish nothing.
    CommandMenu(std::int16_t menuList, std::int16_t promptList, std::uint32_t category,
                std::uint32_t (*kindOfItem)(std::int32_t), std::int32_t helpItem, const char* helpAddress)
        : MenuSubscriber(menuList, promptList, 0, 0), category(category), kindOfItem(kindOfItem), helpItem(helpItem),
          helpAddress(helpAddress) {}

    // What the publish of the item's command gave; false for another menu's items, the items of kind 0,
    // the help item and when there is no add-on object.
    bool handleMenuEvent(MenuEvent& event) override;

private:
    std::uint32_t category;
    std::uint32_t (*kindOfItem)(std::int32_t);
    std::int32_t helpItem;
    const char* helpAddress;
};

} // namespace kestrova
