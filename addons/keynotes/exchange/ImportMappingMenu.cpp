/*
 * Fills a pop-up whose items carry their mapping types as user data, and reads the chosen type
 * back from that data.
 */
#include "exchange/ImportMappingMenu.h"

#include "Src/Environment/Host.h"

namespace keynotes {
namespace {
constexpr int kTypeTexts = 32530;
} // namespace

ImportMappingMenu::ImportMappingMenu(const kestrova::ControlLink& link, bool withUnused)
    : PopupMenu(link, 0), withUnused_(withUnused) {}

void ImportMappingMenu::fill(Mapping::Type selected) {
    deleteItems(0, getCount());
    kestrova::Host& host = kestrova::Host::instance();
    for (int type = Mapping::guid; type < Mapping::unused; ++type)
        appendItem(host.getResourceString(kTypeTexts, type + 1), 0, std::uint64_t(type));
    if (withUnused_) {
        insertSeparator(getCount());
        appendItem(host.getResourceString(kTypeTexts, Mapping::unused + 1), 0, std::uint64_t(Mapping::unused));
    }
    // The type doubles as the item's position; a type outside the range, unused included, falls
    // back to the first item.
    std::int16_t chosen = 0;
    if (selected >= Mapping::guid && selected < Mapping::unused)
        chosen = std::int16_t(selected);
    select(true, chosen);
}

Mapping::Type ImportMappingMenu::getType() const {
    const std::int16_t selected = selectedIndex(0);
    // Read from the user data because the separator takes a position of its own, which puts Unused
    // one place further than the count of types before it.
    return selected < 0 ? Mapping::guid : Mapping::Type(getUserData(selected));
}

} // namespace keynotes
