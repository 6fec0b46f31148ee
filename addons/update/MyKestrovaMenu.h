#pragma once
// MyKestrovaMenu: the add-on's menu (string lists 32500 for the entries, 32510 for their prompts). Entries
// 1, 2 and 4 publish ('CHKE', 'CUPE'), ('CHKE', 'TODE') and ('CHKE', 'EPRE'); entry 3 is a separator.
#include "Src/Environment/CommandMenu.h"

#include <cstdint>

namespace update {

class MyKestrovaMenu : public kestrova::CommandMenu {
public:
    static constexpr std::int16_t kMenuList = 32500;
    static constexpr std::int16_t kPromptList = 32510;

    MyKestrovaMenu();

    // The event kind of an entry, 0 for the separator and numbers out of range.
    static std::uint32_t kindOfItem(std::int32_t item);
};

} // namespace update
