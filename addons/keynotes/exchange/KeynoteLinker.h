#pragma once
// KeynoteLinker: Links a local keynotes file to the project.
// For now a subscriber that answers ('KNDE', 'LKNE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynoteLinker : public virtual kestrova::Subscriber {
public:
    KeynoteLinker() = default;
    ~KeynoteLinker() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
