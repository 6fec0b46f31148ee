#pragma once
// JoineryMenu: the add-on's menu (string lists 32500 for the items, 32510 for their prompts). Each
// command item publishes the add-on's command event of its kind, which a tool carries out; the help
// item opens the online help page.
#include "Src/Environment/CommandMenu.h"

#include <cstdint>

namespace joinery {

class JoineryMenu : public kestrova::CommandMenu {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kHelpItem = 11;
    // The help page: the maker's web server and the page's path.
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/tamberlo/overview";

    JoineryMenu();

    // The command kind of an item (from 1), 0 for the help item, the separators and numbers out of range.
    static std::uint32_t kindOfItem(std::int32_t item);
};

} // namespace joinery
