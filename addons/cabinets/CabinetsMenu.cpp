/*
 * Sets up the command menu with a lookup that answers 0 for each item.
 */
#include "CabinetsMenu.h"

namespace cabinets {

namespace {

std::uint32_t noCommand(std::int32_t) {
    return 0;
}

} // namespace

CabinetsMenu::CabinetsMenu()
    : CommandMenu(kMenuList, kPromptList, kestrova::fourCC("DZVD"), &noCommand, kHelpItem, kHelpAddress) {}

} // namespace cabinets
