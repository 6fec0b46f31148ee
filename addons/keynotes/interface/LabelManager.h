#pragma once
// LabelManager: Keeps the keynote labels in step with the keynote database and the elements they label.
// For now a subscriber that answers no event pair yet and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class LabelManager : public virtual kestrova::Subscriber {
public:
    LabelManager() = default;
    ~LabelManager() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
