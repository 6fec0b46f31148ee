#pragma once
// Menus: an add-on registers each menu by the id of the string list that holds its texts (item 1 the
// menu title, item 2 the submenu title, the items after them) and installs one handler per menu.
#include <cstdint>

#include "hostapi/Codes.h"

namespace hostapi {

// What the menu handler gets: the menu's list id and the 1-based index of the chosen item (the item
// after the two title strings is 1; separators count).
struct MenuParams {
    std::int16_t menuResId = 0;
    std::int32_t itemIndex = 0;
};
using MenuHandlerProc = Result (*)(const MenuParams* params);

class MenuServices {
public:
    virtual ~MenuServices() = default;
    virtual Result registerMenu(std::int16_t menuResId, std::int16_t promptResId, std::int32_t value1,
                                std::int32_t value2) = 0;
    // Installing again for the same menu replaces the handler.
    virtual Result installMenuHandler(std::int16_t menuResId, MenuHandlerProc handler) = 0;
};

} // namespace hostapi
