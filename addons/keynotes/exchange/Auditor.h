#pragma once
// Auditor: Audits the keynote labels of the project: review, update, find and replace.
// For now a subscriber that answers ('KNDE', 'AKNE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class Auditor : public virtual kestrova::Subscriber {
public:
    Auditor() = default;
    ~Auditor() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
