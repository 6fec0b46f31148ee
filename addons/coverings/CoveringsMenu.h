#pragma once
// CoveringsMenu: the add-on's menu (string list 32500, prompts 32510). The covering items publish the
// product's command events, the two style items the framework's preset editor and updater events; the
// help item opens the online help page.
#include "Src/Environment/HostSubscribers.h"

#include <cstdint>

namespace coverings {

class CoveringsMenu : public kestrova::MenuSubscriber {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kHelpItem = 13;
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/vozidoziz/overview";

    CoveringsMenu();

    // What publishing the item's event answered; false for items without one and other menus.
    bool handleMenuEvent(kestrova::MenuEvent& event) override;

    // The (category, kind) an item publishes, (0, 0) for the separators, the help item and the rest.
    static kestrova::EventType eventOfItem(std::int32_t item);
};

} // namespace coverings
