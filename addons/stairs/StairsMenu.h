#pragma once
// StairsMenu: the add-on's menu (string lists 32500 for the entries, 32510 for their prompts). "Place
// Railings…" and "Update Railings" publish the add-on's commands ('STRE' 'PRLE' and 'URLE'), which the
// railing editor carries out; the help entry opens the online help page.
#include "Src/Environment/CommandMenu.h"

#include <cstdint>

namespace stairs {

namespace command {
constexpr std::uint32_t Category = kestrova::fourCC("STRE");
constexpr std::uint32_t PlaceRailings = kestrova::fourCC("PRLE");
constexpr std::uint32_t UpdateRailings = kestrova::fourCC("URLE");
} // namespace command

class StairsMenu : public kestrova::CommandMenu {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;
    static constexpr std::int32_t kHelpItem = 4;
    static constexpr const char* kHelpAddress =
        "https://www.kestrovagroup.example/support/knowledgebase/ziduva/overview";

    StairsMenu();

    // The command kind of an entry (from 1); 0 for the separator, the help entry and indexes out of range.
    static std::uint32_t kindOfItem(std::int32_t item);
};

} // namespace stairs
