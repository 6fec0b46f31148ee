#pragma once
// KeynoteExporter: Exports the keynote database, and the keynote references, to a file.
// For now a subscriber that answers ('KNDE', 'EKNE', 'EKNR') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class KeynoteExporter : public virtual kestrova::Subscriber {
public:
    KeynoteExporter() = default;
    ~KeynoteExporter() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
