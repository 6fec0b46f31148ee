#pragma once
// The add-on's two listeners to the host's selection: the selection manager, which selects what the
// deletion follow-up gathered, and the plate selector, which opens the plate creator palette
// ('ATME', 'DLCE') and keeps it in step with the selection. Both consume nothing.
#include "elements/SelectionSubscriber.h"

namespace electrical {

class SelectionManager : public kestrova::SelectionSubscriber {
public:
    bool handleSelection(kestrova::SelectionEvent& event) override;
};

class PlateSelector : public kestrova::SelectionSubscriber {
public:
    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
    bool handleSelection(kestrova::SelectionEvent& event) override;
};

} // namespace electrical
