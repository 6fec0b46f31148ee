#include "VazidevizMenu.h"

#include "data/HalvenkEvents.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "Src/Environment/HostEvents.h"

#include <iterator>

namespace halvenk {

std::uint32_t VazidevizMenu::kindOfItem(std::int32_t item) {
    // By entry index from 1; 0 for the separators (4, 8, 16, 23, 26) and the help entry (27).
    static constexpr std::uint32_t kinds[] = {0,
                                              kind::NewProfile,
                                              kind::ChangeProfile,
                                              kind::ExtractProfile,
                                              0,
                                              kind::UpgradeProfile,
                                              kind::UpdateSpots,
                                              kind::Swap,
                                              0,
                                              kind::NewAssembly,
                                              kind::UpdateAssembly,
                                              kind::DetachAssembly,
                                              kind::GotoPlanAssembly,
                                              kind::GotoModelAssembly,
                                              kind::SetPlanAssembly,
                                              kind::SetModelAssembly,
                                              0,
                                              kind::Rotate,
                                              kind::Split,
                                              kind::BendProfile,
                                              kind::OffsetEnd,
                                              kind::RemoveCuts,
                                              kind::DisplayOrder,
                                              0,
                                              kind::Alignment,
                                              kind::Alignment,
                                              0,
                                              0};
    static_assert(std::size(kinds) == kHelpItem + 1);
    return item >= 1 && item <= kHelpItem ? kinds[item] : 0;
}

VazidevizMenu::VazidevizMenu() : CommandMenu(kMenuList, kPromptList, kCategory, &kindOfItem, kHelpItem, kHelpAddress) {}

bool VazidevizMenu::handleMenuEvent(kestrova::MenuEvent& event) {
    if (event.menuResourceId != menuResourceId || event.itemIndex != kAlignAgainItem)
        return CommandMenu::handleMenuEvent(event);
    kestrova::Addon* addon = kestrova::Host::instance().addon;
    if (!addon)
        return false;
    kestrova::LongEvent command(kestrova::EventType(kCategory, kind::Alignment), 0);
    return addon->publish(command);
}

} // namespace halvenk
