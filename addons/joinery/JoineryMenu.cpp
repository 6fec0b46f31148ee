/*
 * Ties menu item numbers to command kinds through one fixed table, and hands that lookup to the
 * base menu when it is constructed.
 */
#include "JoineryMenu.h"

#include "data/JoineryEvents.h"

#include <iterator>

namespace joinery {

std::uint32_t JoineryMenu::kindOfItem(std::int32_t item) {
    // By item number from 1; 0 for the separators (3, 6, 10) and the help item (11).
    static constexpr std::uint32_t kinds[] = {0,
                                              kind::EditSchedules,
                                              kind::UpdateSchedules,
                                              0,
                                              kind::EditNotes,
                                              kind::NotesPalette,
                                              0,
                                              kind::NotesToModel,
                                              kind::Redimension,
                                              kind::Repair,
                                              0,
                                              0};
    // Entry 0 is filler so that item numbers index directly; this catches a changed count, not a
    // changed order.
    static_assert(std::size(kinds) == kHelpItem + 1);
    // The range test comes before the read: 4 gives EditNotes, while -1 or 12 gives 0.
    return item >= 1 && item <= kHelpItem ? kinds[item] : 0;
}

// The lookup is static, so passing it needs no constructed JoineryMenu.
JoineryMenu::JoineryMenu() : CommandMenu(kMenuList, kPromptList, kCategory, &kindOfItem, kHelpItem, kHelpAddress) {}

} // namespace joinery
