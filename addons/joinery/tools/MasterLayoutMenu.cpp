/*
 * Keeps the pop-up's entries and a map from entry position to navigator Guid in step: fill()
 * rebuilds both together, and selectLayout() and selectedLayout() translate between position and
 * Guid through that map, so they depend on an earlier fill().
 */
#include "tools/MasterLayoutMenu.h"

#include "Src/Environment/Host.h"
#include "model/NavigationData.h"
#include "model/Navigator.h"
#include "model/Project.h"

namespace joinery {

using namespace kestrova;

namespace {

constexpr std::int32_t kLayoutBook = 4;

} // namespace

void MasterLayoutMenu::fill() {
    deleteItems(0, std::int16_t(getCount()));
    layouts_.clear();
    Project* project = Host::instance().getProject();
    Navigator* navigator = project ? project->getNavigator() : nullptr;
    if (!navigator)
        return;
    // The key is the count after the append less one, so the first layout is stored under 0; a
    // name that appendItem() turns down gets no key.
    for (Navigator::iterator it = navigator->beginView(kLayoutBook, kLayoutBook); !it.atEnd(); ++it)
        if (const auto* master = dynamic_cast<const MasterLayout*>(&it->data()))
            if (appendItem(master->getName()))
                layouts_[std::int16_t(getCount() - 1)] = master->getKey().guid;
}

void MasterLayoutMenu::selectLayout(const Guid& layout) {
    for (const auto& [index, guid] : layouts_)
        if (guid == layout) {
            select(true, index);
            return;
        }
    if (appendItem(String("Missing")))
        select(true, std::int16_t(getCount() - 1));
}

Guid MasterLayoutMenu::selectedLayout() const {
    const auto found = layouts_.find(selectedIndex());
    return found == layouts_.end() ? Guid() : found->second;
}

} // namespace joinery
