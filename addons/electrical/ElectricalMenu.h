#pragma once
// ElectricalMenu: the add-on's menu (string list 32500, prompts 32510). The plate and circuit items
// publish the add-on's commands, the two style items the framework's preset editor and updater events;
// the help item opens the online help page. Every item the menu does not publish for counts as handled.
#include "Src/Environment/HostSubscribers.h"

#include <cstdint>

namespace electrical {

class ElectricalMenu : public kestrova::MenuSubscriber {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kHelpItem = 8;
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/riravozuzo/overview";

    ElectricalMenu();

    // What publishing the item's event answered; true for the separators, the help item and items
    // without an event; false for another menu's items.
    bool handleMenuEvent(kestrova::MenuEvent& event) override;

    // The (category, kind) an item publishes; (0, 0) for the separators, the help item and the rest.
    static kestrova::EventType eventOfItem(std::int32_t item);
};

} // namespace electrical
