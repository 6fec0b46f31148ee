#pragma once
// KeynoteImporter: Imports a keynote database from a file.
// For now a subscriber that answers ('KNDE', 'IKNE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynoteImporter : public virtual kestrova::Subscriber {
public:
    KeynoteImporter() = default;
    ~KeynoteImporter() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
