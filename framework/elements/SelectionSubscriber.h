#pragma once
// SelectionSubscriber: receives the host's selection changes ('HOST', 'SELT').
#include "Src/Environment/Subscriber.h"
#include "hostapi/Elements.h"

namespace kestrova {

class SelectionEvent;

class SelectionSubscriber : public virtual Subscriber {
public:
    virtual bool handleSelection(SelectionEvent& event) = 0;

    void getEventTypes(EventTypeList& types) override;
    bool handleEvent(Event& event) override;
    // The first call in a life of the add-on installs the host's selection-change callback.
    bool initialize() override;
};

// The host's selection-change callback.
hostapi::Result selectionChangeCallback(const hostapi::Neighbour& selected);

} // namespace kestrova
