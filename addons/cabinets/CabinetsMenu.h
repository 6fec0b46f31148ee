#pragma once
// CabinetsMenu: the add-on's menu (string lists 32500 for the entry, 32510 for its prompt). Its one entry
// opens the product's help page; no entry publishes a command.
#include "Src/Environment/CommandMenu.h"

#include <cstdint>

namespace cabinets {

class CabinetsMenu : public kestrova::CommandMenu {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kHelpItem = 1;
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/dazavudu/overview";

    CabinetsMenu();
};

} // namespace cabinets
