#pragma once
// VazidevizMenu: the add-on's menu (string lists 32500 for the entries, 32510 for their prompts). Each
// command entry publishes the add-on's command event of its code, which a command subscriber carries
// out; Align Again publishes the alignment command as a LongEvent of value 0; the help entry opens the
// online help page.
#include "Src/Environment/CommandMenu.h"

#include <cstdint>

namespace halvenk {

class VazidevizMenu : public kestrova::CommandMenu {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kAlignAgainItem = 25;
    static constexpr std::int32_t kHelpItem = 27;
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/zadovirev/overview";

    VazidevizMenu();

    bool handleMenuEvent(kestrova::MenuEvent& event) override;

    // The command code of an entry (from 1); 0 for the separators, the help entry and indexes out of range.
    static std::uint32_t kindOfItem(std::int32_t item);
};

} // namespace halvenk
