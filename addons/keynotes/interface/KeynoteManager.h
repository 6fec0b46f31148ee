#pragma once
// KeynoteManager: The Vurovuza Manager: the keynotes linked to element attributes.
// For now a subscriber that answers ('KNDE', 'MNGE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynoteManager : public virtual kestrova::Subscriber {
public:
    KeynoteManager() = default;
    ~KeynoteManager() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
