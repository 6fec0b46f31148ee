/*
 * Translates the menu's item numbers into event kinds through a fixed table and hands that lookup
 * to the framework's command menu.
 */
#include "KeynotesMenu.h"

#include "data/KeynoteEvents.h"

namespace keynotes {

// Entry 0 is padding that makes an item's number its index: item 4 reads kinds[4], which is
// LabelAttributes. A new menu item needs its entry at the same position, or the items after it
// send the wrong kind.
std::uint32_t KeynotesMenu::kindOfItem(std::int32_t item) {
    // By item number from 1; 0 for the separators (2, 10, 13, 18) and the help item (19).
    static constexpr std::uint32_t kinds[] = {0,
                                              kind::Palette,
                                              0,
                                              kind::RepeatLabel,
                                              kind::LabelAttributes,
                                              kind::AuditLabels,
                                              kind::CreateSchedule,
                                              kind::AddToSchedule,
                                              kind::UpdateSchedules,
                                              kind::TemplateSchedule,
                                              0,
                                              kind::Manager,
                                              kind::TextCase,
                                              0,
                                              kind::Import,
                                              kind::Link,
                                              kind::Export,
                                              kind::ExportReferences,
                                              0,
                                              0};
    // Twenty entries are indices 0 to 19, which the bounds test below relies on; an entry added or
    // dropped alone stops the build here.
    static_assert(sizeof kinds / sizeof kinds[0] == 20);
    return item >= 1 && item <= 19 ? kinds[item] : 0;
}

KeynotesMenu::KeynotesMenu() : CommandMenu(kMenuList, kPromptList, kCategory, &kindOfItem, kHelpItem, kHelpAddress) {}

} // namespace keynotes
