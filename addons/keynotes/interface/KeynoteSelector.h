#pragma once
// KeynoteSelector: Chooses keynotes for the selected elements.
// For now a subscriber that answers ('KNDE', 'SKNE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynoteSelector : public virtual kestrova::Subscriber {
public:
    KeynoteSelector() = default;
    ~KeynoteSelector() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
