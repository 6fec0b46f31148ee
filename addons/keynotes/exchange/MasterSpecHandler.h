#pragma once
// MasterSpecHandler: Exchanges specification data with the Masterspec add-on.
// For now a subscriber that answers ('KNDE', 'MSGS', 'UMSE') and consumes nothing, so that a menu item
// whose tool does not act yet answers false.
#include "Src/Environment/Subscriber.h"

#include <cstdint>

namespace keynotes {

class MasterSpecHandler : public virtual kestrova::Subscriber {
public:
    MasterSpecHandler() = default;
    ~MasterSpecHandler() override = default;

    void getEventTypes(kestrova::EventTypeList& types) override;
    bool handleEvent(kestrova::Event& event) override;
};

// The Masterspec add-on's module identity (MDID 32501 of this add-on): developer id and local id.
struct MasterspecModule {
    std::int32_t developerId = 0;
    std::int32_t localId = 0;
};
MasterspecModule masterspecModule();

// Sets the "available" flag of the project's 'MSSP' from the host's answer whether the Masterspec
// add-on serves 'MSGS' version 2, then publishes the keynote database's change event ('KNDB', 0).
// Without 'MSSP' nothing happens.
void checkMasterspecAvailability();

} // namespace keynotes
