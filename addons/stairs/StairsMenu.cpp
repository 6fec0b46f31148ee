/*
 * Maps a chosen menu entry to its command kind; the constructor hands that mapping to CommandMenu
 * as a callback.
 */
#include "StairsMenu.h"

namespace stairs {

std::uint32_t StairsMenu::kindOfItem(std::int32_t item) {
    switch (item) {
    case 1:
        return command::PlaceRailings;
    case 2:
        return command::UpdateRailings;
    default:
        return 0;
    }
}

StairsMenu::StairsMenu()
    : CommandMenu(kMenuList, kPromptList, command::Category, &kindOfItem, kHelpItem, kHelpAddress) {}

} // namespace stairs
