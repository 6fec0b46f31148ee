#include "MyKestrovaMenu.h"

#include "UpdateEvents.h"

namespace update {

std::uint32_t MyKestrovaMenu::kindOfItem(std::int32_t item) {
    switch (item) {
    case 1:
        return kind::CheckForUpdates;
    case 2:
        return kind::TipOfTheDay;
    case 4:
        return kind::EditPreferences;
    default:
        return 0;
    }
}

// No entry opens a help page: item 0 never comes.
MyKestrovaMenu::MyKestrovaMenu() : CommandMenu(kMenuList, kPromptList, kCategory, &kindOfItem, 0, "") {}

} // namespace update
