#pragma once
// The add-on's two listeners to the host's selection: the selection manager, which keeps components shown
// as part of their plate out of the selection while plates are displayed and selects what the deletion
// follow-up gathered, and the plate selector, which opens the plate creator palette
// ('ATME', 'DLCE') and keeps it in step with the selection. Both consume nothing.
#include "elements/SelectionSubscriber.h"

#include <memory>

namespace electrical {

class SelectionManager : public kestrova::SelectionSubscriber {
public:
    bool handleSelection(kestrova::SelectionEvent& event) override;
};

class LinkComponentPalette;

// The palette is made on first need and kept until the add-on is unloaded.
class PlateSelector : public kestrova::SelectionSubscriber {
public:
    PlateSelector();
    ~PlateSelector() override;

    void getEventTypes(kestrova::EventTypeList& types) override;
    // ('ATME', 'DLCE') opens the palette.
    bool handleEvent(kestrova::Event& event) override;
    // Refreshes the palette while it is visible.
    bool handleSelection(kestrova::SelectionEvent& event) override;

    // Null before the first need.
    LinkComponentPalette* getPalette() const { return palette_.get(); }

private:
    LinkComponentPalette& palette();

    std::unique_ptr<LinkComponentPalette> palette_;
};

} // namespace electrical
