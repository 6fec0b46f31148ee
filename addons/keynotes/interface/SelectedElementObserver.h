#pragma once
// SelectedElementObserver: Follows the changes of the selected elements for the palette.
// For now a subscriber that answers no event pair yet and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class SelectedElementObserver : public virtual kestrova::Subscriber {
public:
    SelectedElementObserver() = default;
    ~SelectedElementObserver() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
