/*
 * Compares the changed element with the label held in the palette's package and, on a match, runs
 * the refresh callback that all observers share.
 */
#include "interface/SelectedElementObserver.h"

#include "data/KeynotePrefs.h"

#include "Src/Environment/Addon.h"
#include "Src/Environment/Host.h"
#include "elements/DatabaseEvent.h"

namespace keynotes {

using namespace kestrova;

namespace {
SelectedElementObserver::PaletteRefresh& paletteRefresh() {
    // A function-local static is built on first use, so static initialisation order does not
    // matter.
    static SelectedElementObserver::PaletteRefresh refresh;
    return refresh;
}
} // namespace

void SelectedElementObserver::setPaletteRefresh(PaletteRefresh refresh) {
    paletteRefresh() = std::move(refresh);
}

bool SelectedElementObserver::onElementChange(DatabaseEvent& event) {
    Addon* addon = Host::instance().addon;
    auto* prefs = addon ? dynamic_cast<PalettePrefs*>(addon->findPackageInContext(PalettePrefs::kCode, 1)) : nullptr;
    if (!prefs || !prefs->editedLabel.isValid() || !(prefs->editedLabel == event.getElement()))
        return false;
    if (paletteRefresh())
        paletteRefresh()();
    // False after a refresh too, so the result does not reveal a match.
    return false;
}

} // namespace keynotes
