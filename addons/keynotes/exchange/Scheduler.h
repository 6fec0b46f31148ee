#pragma once
// Scheduler: Creates keynote schedules, adds keynotes to one and updates them.
// For now a subscriber that answers ('KNDE', 'CSDE', 'ATSE', 'USDE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

namespace keynotes {

class Scheduler : public virtual kestrova::Subscriber {
public:
    Scheduler() = default;
    ~Scheduler() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

} // namespace keynotes
