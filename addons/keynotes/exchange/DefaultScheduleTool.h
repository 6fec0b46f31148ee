#pragma once
// DefaultScheduleTool: Makes the schedule of a layout the template schedule of its master layout.
// For now a subscriber that answers ('KNDE', 'MDSE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class DefaultScheduleTool : public virtual kestrova::Subscriber {
public:
    DefaultScheduleTool() = default;
    ~DefaultScheduleTool() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
