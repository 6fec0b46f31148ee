#pragma once
// KeynotesEditor: The keynote palette and the labelling commands: shows the palette, repeats the last label and labels
// the selected elements' attributes.
// For now a subscriber that answers ('KNDE', 'KNPE', 'KNPL', 'PLAT') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynotesEditor : public virtual kestrova::Subscriber {
public:
    KeynotesEditor() = default;
    ~KeynotesEditor() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
