#pragma once
// The schedule notes palette's subscriber: the palette command ('TMBE', 'SNPE') opens it; while it is
// visible, the selection ('HOST', 'SELT'), new and changed doors and windows ('HOST', 'DBSE') and a
// replaced preset database ('PSET', 0) reach it. It consumes nothing, so the events stay available to
// the other subscribers.
#include "data/JoineryEvents.h"

#include "elements/DatabaseSubscriber.h"
#include "elements/SelectionSubscriber.h"

namespace joinery {

class NotesPaletteManager : public kestrova::SelectionSubscriber, public kestrova::DatabaseSubscriber {
public:
    NotesPaletteManager();

    void getEventTypes(kestrova::EventTypeList& types) override;
    // Installs the selection and then the element notifications; true only when both are installed.
    bool initialize() override;
    bool handleEvent(kestrova::Event& event) override;
    bool handleSelection(kestrova::SelectionEvent& event) override;
    bool handleElementEvent(kestrova::DatabaseEvent& event) override;
};

} // namespace joinery
