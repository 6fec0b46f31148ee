#pragma once
// MasterSpecHandler: exchanges specification data with the Masterspec add-on.
#include "data/KeynoteEvents.h"

#include <cstdint>

namespace keynotes {

class MasterSpecHandler : public CommandTool {
public:
    MasterSpecHandler() : CommandTool(kCategory, {kind::Masterspec, kind::UpdateMasterspec}) {}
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
