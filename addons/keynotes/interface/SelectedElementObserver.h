#pragma once
// SelectedElementObserver: when the element whose keynotes the palette's label tab shows changes, the open
// palette keeps its tree's expansion and refreshes its tree with no keynote chosen. The palette plugs that
// refresh in with setPaletteRefresh; without it a change refreshes nothing.
#include <functional>

#include "elements/ChangeElementSubscriber.h"

namespace keynotes {

class SelectedElementObserver : public kestrova::ChangeElementSubscriber {
public:
    using PaletteRefresh = std::function<void()>;

    SelectedElementObserver() : kestrova::ChangeElementSubscriber(kestrova::ElementLink(), true) {}
    ~SelectedElementObserver() override = default;

    bool onElementChange(kestrova::DatabaseEvent& event) override;

    // Saves the open palette's expansion and refreshes its tree; does nothing while it is closed.
    static void setPaletteRefresh(PaletteRefresh refresh);
};

} // namespace keynotes
